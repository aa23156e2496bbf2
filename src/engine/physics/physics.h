#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/physics/physics_system.h"

namespace engine {

class World;

/// Physics queries of a World's scene, through its PhysicsSystem; with no system they find
/// nothing (and say so in the log once).
struct Physics {
    /// Colliders on `layers` within `radius` world units of `center`, in a stable order.
    static std::vector<Collider*> OverlapSphere(
        World& world, glm::vec3 center, float radius, LayerMask layers = LayerMask::All(),
        physics::TriggerQuery triggers = physics::TriggerQuery::Include);
    /// The same into `out` (cleared first), which keeps its room between calls.
    static void OverlapSphere(World& world, glm::vec3 center, float radius, LayerMask layers,
                              physics::TriggerQuery triggers, std::vector<Collider*>& out);
    /// The nearest collider on `layers` along the ray within `maxDistance` world units.
    static std::optional<RaycastHit> Raycast(
        World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance,
        LayerMask layers = LayerMask::All(),
        physics::TriggerQuery triggers = physics::TriggerQuery::Include);
};

}  // namespace engine
