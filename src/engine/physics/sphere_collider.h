#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A sphere around the object's origin (plus m_Center). A non-uniform scale takes its largest
/// axis, so the sphere stays a sphere.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& t);

    /// In the object's local units (> 0).
    float m_Radius = 0.5f;

    physics::ShapeDesc Shape(glm::vec3 scale) const override;
};

}  // namespace engine
