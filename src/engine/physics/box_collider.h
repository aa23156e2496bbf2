#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A box around the object's origin (plus m_Center), aligned with the object's axes.
class BoxCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& t);

    /// Full edge lengths along local x, y, z, in the object's local units (> 0).
    glm::vec3 m_Size{1.0f};

    physics::ShapeDesc Shape(glm::vec3 scale) const override;
};

}  // namespace engine
