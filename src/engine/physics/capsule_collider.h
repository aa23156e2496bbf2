#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A capsule along the object's local y axis, around the origin (plus m_Center): the radius
/// scales with the larger of x and z, the height with y.
class CapsuleCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    /// In the object's local units (> 0).
    float m_Radius = 0.5f;
    /// Tip to tip, caps included, in the object's local units; never less than two radii.
    float m_Height = 2.0f;

    physics::ShapeDesc Shape(glm::vec3 scale) const override;
};

}  // namespace engine
