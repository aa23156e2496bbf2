#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/body_handle.h"

namespace engine::physics {

enum class ContactKind : std::uint8_t {
    /// Two solid bodies started touching.
    CollisionBegin,
    /// Two solid bodies stopped touching (or one of them changed kind).
    CollisionEnd,
    /// A pair with a trigger on either side started overlapping.
    TriggerEnter,
    /// That pair stopped overlapping.
    TriggerExit,
};

/// How far apart two surfaces may be and still touch, world units. Two solid bodies touch in a
/// step when their surfaces are within this distance as it begins and are not leaving each other,
/// or when the solver has to stop them meeting during it; a trigger pair touches while it
/// overlaps. A gap or a parting ends the contact and the next touch begins a new one, however
/// brief the gap. Twice the jitter of a body resting or sliding on the ground.
inline constexpr float kTouchTolerance = 5e-4f;

/// One point of a contact, in world space.
struct ContactPoint {
    /// Midway between the two surfaces, world units.
    glm::vec3 position{0.0f};
    /// Unit normal pointing from body b toward body a: the way a is pushed.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Distance between the surfaces, negative when they overlap, world units.
    float separation = 0.0f;
};

/// One change of contact between two bodies during the last step. `a` is the body in the lower
/// slot, so a pair is always reported the same way round.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionBegin;
    BodyHandle a;
    BodyHandle b;
    std::uint64_t userIdA = 0;
    std::uint64_t userIdB = 0;
    /// Velocity of a minus velocity of b at the start of the step, world units per second.
    glm::vec3 relativeVelocity{0.0f};
    /// Range of this event's points in PhysicsWorld::ContactPoints(); begin and enter events only.
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

}  // namespace engine::physics
