/*
 * Hands the caller's registry the body component first and then the three collider shapes; nothing
 * is kept here between calls.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<Rigidbody>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
}

}  // namespace engine
