#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_handle.h"
#include "engine/physics/body_links.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

class Collider;
class PhysicsSystem;
class Transform;

/// How a moving body meets what lies along its path within one step.
enum class CollisionDetection {
    /// Overlaps are tested at the end of each step only.
    Discrete,
    /// The path is swept too: a fast body neither tunnels through walls nor skips thin triggers,
    /// and one that lands fast stops at the surface instead of sinking into it.
    Continuous,
};

template <>
struct EnumNames<CollisionDetection> {
    static constexpr std::pair<const char*, CollisionDetection> kValues[] = {
        {"Discrete", CollisionDetection::Discrete},
        {"Continuous", CollisionDetection::Continuous},
    };
    static const auto& Values() { return kValues; }
};

/// Puts its object under physics: the colliders on the same object become one body that gravity,
/// forces and contacts move, and whose pose is written back into the transform after each physics
/// step. A kinematic body instead follows its transform (or MovePosition) and pushes what it
/// meets. Without a live collider on its object it has no body and does nothing.
///
/// Velocities, forces and moves take effect in the next physics step. Moving the transform of a
/// dynamic body teleports it there before the next step, keeping its velocity. A body the game
/// still throws never falls asleep.
///
/// Designer fields may also be written directly; the change is applied before the next step.
class Rigidbody final : public Component {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";
    static void Describe(TypeBuilder<Rigidbody>& t);
    /// `c` when it is a Rigidbody, else null: the type's record, not a cast.
    static Rigidbody* From(Component& c) {
        return &c.Type() == &TypeOf<Rigidbody>() ? static_cast<Rigidbody*>(&c) : nullptr;
    }

    /// Kilograms (> 0).
    float m_Mass = 1.0f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    CollisionDetection m_CollisionDetection = CollisionDetection::Discrete;
    /// Lock rotation about the world x, y, z axes.
    bool m_FreezeRotationX = false;
    bool m_FreezeRotationY = false;
    bool m_FreezeRotationZ = false;
    /// Fraction of linear velocity lost per second (0 to 1).
    float m_Drag = 0.0f;
    /// Fraction of angular velocity lost per second (0 to 1).
    float m_AngularDrag = 0.05f;
    /// At rest for a while (2 s nearly still), the body stops being simulated until something
    /// touches it or the game moves or pushes it: for debris the game leaves lying. Off by
    /// default, since a body the game throws again and again must never miss a throw.
    bool m_CanSleep = false;

    /// At rest and not simulated (see m_CanSleep) until touched, moved or pushed.
    bool IsSleeping() const;
    /// World units per second.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// Degrees per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 degreesPerSecond);

    /// Newtons through the centre of mass for the next physics step only: the velocity changes
    /// by force × step length ÷ mass. Several calls before a step add up. Dynamic bodies only.
    void AddForce(glm::vec3 force);
    /// Newton metres about the world axes for the next physics step only. Dynamic bodies only.
    void AddTorque(glm::vec3 torque);

    /// Moves the body to a world position during the next step (a kinematic body gets the
    /// velocity of the move); the transform follows after that step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    void SetCollisionDetection(CollisionDetection mode);
    /// Kilograms.
    float Mass() const { return m_Mass; }
    void SetMass(float mass);

    /// Keeps the collision group the body is in now, that of the outermost Rigidbody at or above
    /// it, wherever it is moved from here on: a ball its runner lets go of still passes through
    /// the runner. Stays until that Rigidbody is destroyed.
    void KeepCollisionGroup();

    /// World position of the body (the transform's while there is no body).
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BodyLinks;
    friend class PhysicsSystem;

    // The values last handed to the body, to notice direct writes of the designer fields.
    struct Applied {
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        bool useGravity = true;
        bool kinematic = false;
        bool canSleep = false;
        CollisionDetection detection = CollisionDetection::Discrete;
        glm::bvec3 freeze{false};
        friend bool operator==(const Applied&, const Applied&) = default;
        /// Whether the fields of `rb` are these: read in place, since every step asks for every
        /// body.
        bool Matches(const Rigidbody& rb) const {
            return rb.m_Mass == mass && rb.m_Drag == drag && rb.m_AngularDrag == angularDrag &&
                   rb.m_UseGravity == useGravity && rb.m_IsKinematic == kinematic &&
                   rb.m_CanSleep == canSleep && rb.m_CollisionDetection == detection &&
                   rb.m_FreezeRotationX == freeze.x && rb.m_FreezeRotationY == freeze.y &&
                   rb.m_FreezeRotationZ == freeze.z;
        }
    };
    Applied Wanted() const;
    /// The system holding this body, null while it has none.
    PhysicsSystem* System() const;

    // The physics system's bookkeeping; a copy of the component starts without any.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;

        physics::BodyHandle body;
        /// The colliders whose shapes make the body.
        RigidbodyLinks bodies;
        /// Names this Rigidbody's hierarchy as a collision group; 0 until first needed.
        std::uint32_t id = 0;
        std::uint32_t group = 0;
        std::size_t listIndex = static_cast<std::size_t>(-1);
        std::uint64_t poseVersion = 0;
        /// The body's pose last written into the transform: a body that has not moved since
        /// (resting, asleep) leaves its transform and the subtree under it alone.
        glm::vec3 writtenPosition{NAN};
        glm::quat writtenRotation{NAN, NAN, NAN, NAN};
        const Transform* parent = nullptr;
        int depth = 0;
        int layer = 0;
        glm::vec3 scale{1.0f};
        Applied applied;
        /// MovePosition or MoveRotation waits for the next step.
        bool moved = false;
        /// The Rigidbody whose group this one keeps (KeepCollisionGroup).
        Ref<Rigidbody> keptGroup;
    };
    Link m_Link;
};

}  // namespace engine
