/*
 * Fills the caller's registry with one Add call per presentation component type; a new type needs
 * both its header and its own Add here before scene files can name it.
 */
#include "engine/present/register_present_components.h"

#include "engine/present/animation_rig.h"
#include "engine/present/animator.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/line_renderer.h"
#include "engine/present/mesh_renderer.h"
#include "engine/present/particle_effect.h"

namespace engine {

void RegisterPresentComponents(ComponentRegistry& registry) {
    registry.Add<Camera>();
    registry.Add<Light>();
    registry.Add<MeshRenderer>();
    registry.Add<LineRenderer>();
    registry.Add<AnimationRig>();
    registry.Add<Animator>();
    registry.Add<ParticleEffect>();
}

}  // namespace engine
