/*
 * Forwards each query to the PhysicsSystem, which is looked up in the given world on every call.
 * Without one, the caller gets an empty result that looks the same as a query that hit nothing.
 */
#include "engine/physics/physics.h"

#include "engine/log/log.h"
#include "engine/world/world.h"

namespace engine {
namespace {

PhysicsSystem* SystemOf(World& world) {
    PhysicsSystem* system = world.GetService<PhysicsSystem>();
    // Shared by all worlds, so a second world without a system adds no further warning.
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        Log::Warning("Physics: the world has no PhysicsSystem; queries find nothing");
    }
    return system;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(World& world, glm::vec3 center, float radius,
                                              LayerMask layers, physics::TriggerQuery triggers) {
    PhysicsSystem* system = SystemOf(world);
    return system ? system->OverlapSphere(center, radius, layers, triggers)
                  : std::vector<Collider*>{};
}

void Physics::OverlapSphere(World& world, glm::vec3 center, float radius, LayerMask layers,
                            physics::TriggerQuery triggers, std::vector<Collider*>& out) {
    // Cleared before the lookup, so a world with no system does not leave the previous call's
    // colliders in the list.
    out.clear();
    if (PhysicsSystem* system = SystemOf(world))
        system->OverlapSphere(center, radius, layers, triggers, out);
}

std::optional<RaycastHit> Physics::Raycast(World& world, glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, LayerMask layers,
                                           physics::TriggerQuery triggers) {
    PhysicsSystem* system = SystemOf(world);
    if (!system) return std::nullopt;
    return system->Raycast(origin, direction, maxDistance, layers, triggers);
}

}  // namespace engine
