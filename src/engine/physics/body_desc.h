#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine::physics {

/// How a body moves: Static never moves under physics, Dynamic is moved by forces and contacts,
/// Kinematic follows the poses it is given and pushes dynamic bodies without being pushed back.
enum class BodyType { Static, Dynamic, Kinematic };

/// Discrete tests overlaps at the end of each step only; Continuous also sweeps the body along
/// its path in the step, so a fast body neither tunnels through solids nor skips thin triggers,
/// and a dynamic one that lands fast stops at the surface instead of sinking into it.
enum class CollisionMode { Discrete, Continuous };

enum class ShapeKind { Box, Sphere, Capsule };

/// One collision shape of a body, placed in the body's local space.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    /// Box half sizes along local x, y, z, world units.
    glm::vec3 halfExtents{0.5f};
    /// Sphere or capsule radius, world units.
    float radius = 0.5f;
    /// Capsule length along its local y axis from tip to tip (caps included), world units.
    float height = 2.0f;
    /// Offset of the shape's centre from the body's origin, in the body's local space.
    glm::vec3 localPosition{0.0f};
    /// Orientation of the shape relative to the body.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static ShapeDesc Box(glm::vec3 halfExtents, glm::vec3 offset = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Box;
        s.halfExtents = halfExtents;
        s.localPosition = offset;
        return s;
    }
    static ShapeDesc Sphere(float radius, glm::vec3 offset = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        s.localPosition = offset;
        return s;
    }
    static ShapeDesc Capsule(float radius, float height, glm::vec3 offset = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        s.localPosition = offset;
        return s;
    }
};

/// Everything needed to create a body. The defaults suit the game's bouncing runners: no
/// restitution and firm friction, so a body that lands stays where it landed until it is thrown.
struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    /// Kilograms; used by dynamic bodies only (must then be > 0).
    float mass = 1.0f;
    /// At least one; several make a compound body.
    std::vector<ShapeDesc> shapes;
    /// World position of the body's origin.
    glm::vec3 position{0.0f};
    /// World orientation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// A trigger reports overlaps and takes no physical response.
    bool isTrigger = false;
    /// A disabled body is kept but takes no part in the world until enabled.
    bool enabled = true;
    /// 0..31; queries select bodies by a mask of these.
    std::uint32_t layer = 0;
    /// Opaque to the world; reported in events and queries so the caller can map back.
    std::uint64_t userId = 0;
    /// Bodies of the same non-zero group never touch each other (the parts of one runner);
    /// 0 is no group.
    std::uint32_t group = 0;
    bool useGravity = true;
    CollisionMode collisionMode = CollisionMode::Discrete;
    /// Locks rotation about the world x, y, z axes.
    glm::bvec3 freezeRotation{false};
    /// A dynamic body nearly still for a while (2 s under 0.2 units/s and 0.3 radians/s) stops
    /// being simulated until something touches it or the game moves or pushes it. Off: the body
    /// is simulated every step, for bodies the game throws again and again.
    bool canSleep = false;
    /// Coulomb coefficient; the pair uses the product of both bodies' values.
    float friction = 0.6f;
    /// 0 keeps landings dead; the pair uses the product of both bodies' values.
    float restitution = 0.0f;
    /// Fraction of linear velocity lost per second.
    float linearDamping = 0.0f;
    /// Fraction of angular velocity lost per second.
    float angularDamping = 0.05f;
};

}  // namespace engine::physics
