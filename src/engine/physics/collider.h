#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/body_desc.h"
#include "engine/physics/body_handle.h"
#include "engine/physics/body_links.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
class Transform;

/// The base of every collider: a shape on a scene object that takes part in physics while the
/// component is live (enabled, on an object active in the hierarchy).
///
/// Which body carries the shape follows from the hierarchy: a collider on an object with a live
/// Rigidbody is part of that body (several make one compound body); a collider whose Rigidbody is
/// on an ancestor gets a kinematic body of its own that follows its transform (the carried ball)
/// and never touches the rest of that Rigidbody's hierarchy; any other collider is a static body
/// that follows its transform when the game moves it. The object's scale is baked into the shape.
///
/// Designer fields may be changed at run time: the trigger switch is picked up before the next
/// physics step; shape fields (m_Center, sizes) when the object next moves, or at once when the
/// collider is switched off and on. A collider that moves with a Rigidbody notices every change.
class Collider : public Component {
public:
    /// What a reference to "any collider" is called in scene files; each shape has its own name.
    static constexpr std::string_view kTypeName = "Collider";
    /// Shared by every shape's type, so that `From` needs no cast.
    static constexpr ComponentFamily kFamily{};

    /// `c` when it is a collider, else null.
    static Collider* From(Component& c) {
        return c.Type().family == &kFamily ? static_cast<Collider*>(&c) : nullptr;
    }
    static const Collider* From(const Component& c) {
        return c.Type().family == &kFamily ? static_cast<const Collider*>(&c) : nullptr;
    }

    /// A trigger reports overlaps (OnTriggerEnter/Exit) and takes no physical response.
    bool m_IsTrigger = false;
    /// Offset of the shape's centre from the object's origin, in the object's local units.
    glm::vec3 m_Center{0.0f};

    /// The live Rigidbody this collider moves with: on its own object, else the nearest on an
    /// ancestor; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    /// The point of this collider nearest to `worldPoint` (world space); `worldPoint` itself
    /// when it lies inside or on the surface.
    glm::vec3 ClosestPoint(glm::vec3 worldPoint) const;
    /// The shape in the object's own frame (origin and axes, not scale), with `scale` (the
    /// object's lossy scale) baked in.
    virtual physics::ShapeDesc Shape(glm::vec3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    template <typename T>
    static void DescribeBase(TypeBuilder<T>& t) {
        t.Field("m_IsTrigger", static_cast<bool T::*>(&Collider::m_IsTrigger))
            .Field("m_Center", static_cast<glm::vec3 T::*>(&Collider::m_Center));
    }

private:
    friend class BodyLinks;
    friend class PhysicsSystem;

    // The physics system's bookkeeping; a copy of the component starts without any.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;

        /// The trigger switch the body has. First, so that it shares a cache line with
        /// m_IsTrigger: every step compares the two on each of a level's colliders.
        bool trigger = false;
        /// A body of this collider's own (static or kinematic follower).
        physics::BodyHandle body;
        /// The Rigidbody carrying this shape or followed by this collider's body.
        ColliderLinks bodies;
        std::uint32_t group = 0;
        std::size_t listIndex = static_cast<std::size_t>(-1);
        std::uint64_t poseVersion = 0;
        int layer = 0;
        glm::vec3 scale{1.0f};
        physics::ShapeDesc shape;
    };
    Link m_Link;
};

}  // namespace engine
