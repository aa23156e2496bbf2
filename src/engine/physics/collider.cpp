/*
 * Turns the colliders' fields and their object's world scale into shapes, checks that those shapes
 * have a real size, and tells the physics system when a collider comes or goes. Each Shape
 * override multiplies the scale into sizes and centre, so its result needs only a position and a
 * rotation to be placed in the world. Validation and ClosestPoint both go through Shape with the
 * absolute lossy scale, so they judge the same geometry. Enabling asks for a later sync, while
 * disabling and destroying sync at once; in a world with no PhysicsSystem all three do nothing.
 */
#include "engine/physics/collider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/closest_point.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace engine {
namespace {

// The finite test is there for infinity, which would pass the comparison; NaN fails either way.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

/// The shape as the physics world would get it: a scale of 0 anywhere above the collider leaves
/// it flat or a point, which nothing can touch or rest on.
void CheckWorldSize(const Collider& c, std::vector<std::string>& problems) {
    const glm::vec3 scale = c.GetTransform().LossyScale();
    const physics::ShapeDesc s = c.Shape(glm::abs(scale));
    const bool solid =
        std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z) &&
        (s.kind == physics::ShapeKind::Box
             ? Positive(s.halfExtents.x) && Positive(s.halfExtents.y) && Positive(s.halfExtents.z)
             : Positive(s.radius) && Positive(s.height));
    if (!solid)
        problems.push_back(fmt::format(
            "its size in the world is zero: the world scale of its object is ({}, {}, {}) (a "
            "scale of 0 on it or on an object above it)",
            scale.x, scale.y, scale.z));
}

void Notify(Collider& collider) {
    if (auto* system = collider.GetWorld().GetService<PhysicsSystem>()) {
        system->Sync(collider.GetGameObject());
    }
}

}  // namespace

Rigidbody* Collider::AttachedRigidbody() const {
    // The walk starts at the collider's own object, so a live body there wins over one on an
    // ancestor. A disabled Rigidbody doesn't stop the search: the next live one further up is
    // returned.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* rb = Rigidbody::From(*c);
            if (rb && rb->IsActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

glm::vec3 Collider::ClosestPoint(glm::vec3 worldPoint) const {
    const Transform& t = GetTransform();
    // Scale is spent here, so the conversions below use only position and rotation, and distances
    // in the local frame stay in world units.
    const physics::ShapeDesc shape = Shape(glm::abs(t.LossyScale()));
    const glm::vec3 origin = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 local = glm::inverse(rotation) * (worldPoint - origin);
    // ClosestPointOnShape returns its argument unchanged for a point inside, which is what makes
    // the exact comparison below reliable.
    const glm::vec3 closest = physics::ClosestPointOnShape(shape, local);
    // The caller's own point when it is inside, not a rotated round trip of it.
    if (closest == local) return worldPoint;
    return origin + rotation * closest;
}

void Collider::OnEnable() {
    // Made at the next step or query: code sets the fields right after AddComponent.
    if (auto* system = GetWorld().GetService<PhysicsSystem>()) system->SyncLater(GetGameObject());
}

void Collider::OnDisable() {
    Notify(*this);
}

void Collider::OnDestroy() {
    Notify(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    DescribeBase(t);
    t.Field("m_Size", &BoxCollider::m_Size).Validate([](const BoxCollider& c) {
        std::vector<std::string> problems;
        if (!Positive(c.m_Size.x) || !Positive(c.m_Size.y) || !Positive(c.m_Size.z)) {
            problems.push_back("BoxCollider.m_Size: every edge must be > 0");
        } else {
            // Reached only with good edges, so a bad m_Size is reported once and not a second time
            // as a zero world size.
            CheckWorldSize(c, problems);
        }
        return problems;
    });
}

// Size becomes half extents: edges (2, 1, 4) at scale (1, 3, 0.5) give (1, 1.5, 1).
physics::ShapeDesc BoxCollider::Shape(glm::vec3 scale) const {
    return physics::ShapeDesc::Box(glm::abs(m_Size * scale) * 0.5f, m_Center * scale);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    DescribeBase(t);
    t.Field("m_Radius", &SphereCollider::m_Radius).Validate([](const SphereCollider& c) {
        std::vector<std::string> problems;
        if (!Positive(c.m_Radius)) {
            problems.push_back("SphereCollider.m_Radius must be > 0");
        } else {
            CheckWorldSize(c, problems);
        }
        return problems;
    });
}

// A sphere can't stretch, so the largest axis sets its radius: 0.5 at scale (1, 3, 2) gives 1.5.
// The centre still scales per axis.
physics::ShapeDesc SphereCollider::Shape(glm::vec3 scale) const {
    const glm::vec3 s = glm::abs(scale);
    return physics::ShapeDesc::Sphere(m_Radius * std::max({s.x, s.y, s.z}), m_Center * scale);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    DescribeBase(t);
    t.Field("m_Radius", &CapsuleCollider::m_Radius)
        .Field("m_Height", &CapsuleCollider::m_Height)
        .Validate([](const CapsuleCollider& c) {
            std::vector<std::string> problems;
            if (!Positive(c.m_Radius)) problems.push_back("CapsuleCollider.m_Radius must be > 0");
            if (!Positive(c.m_Height)) problems.push_back("CapsuleCollider.m_Height must be > 0");
            // Both fields are checked first, so two bad values give two messages; the world size
            // is looked at only when neither failed.
            if (problems.empty()) CheckWorldSize(c, problems);
            return problems;
        });
}

physics::ShapeDesc CapsuleCollider::Shape(glm::vec3 scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float radius = m_Radius * std::max(s.x, s.z);
    // The floor of two radii keeps the caps from overlapping: radius 0.5 and height 2 at scale (3,
    // 1, 1) give radius 1.5 and height 3, in effect a sphere.
    return physics::ShapeDesc::Capsule(radius, std::max(m_Height * s.y, 2.0f * radius),
                                       m_Center * scale);
}

}  // namespace engine
