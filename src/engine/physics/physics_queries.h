#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/body_handle.h"

namespace engine::physics {

/// Selects every layer.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// Whether a query sees triggers as well as solid bodies.
enum class TriggerQuery { Include, Ignore };

/// The nearest body a ray met.
struct RaycastHit {
    /// World position of the hit.
    glm::vec3 point{0.0f};
    /// Unit surface normal at the hit, facing the ray's origin.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// From the ray's origin to the hit, world units.
    float distance = 0.0f;
    BodyHandle body;
    std::uint64_t userId = 0;
};

}  // namespace engine::physics
