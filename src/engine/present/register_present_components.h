#pragma once

#include "engine/scene/component_type.h"

namespace engine {

/// Adds the presentation components scene files may name: Camera, Light, MeshRenderer,
/// LineRenderer, AnimationRig, Animator and ParticleEffect.
void RegisterPresentComponents(ComponentRegistry& registry);

}  // namespace engine
