#pragma once

#include "engine/scene/component_type.h"

namespace engine {

/// Adds Rigidbody, BoxCollider, SphereCollider and CapsuleCollider, so scene files can name them.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
