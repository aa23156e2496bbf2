#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the camera rig, its follow and projection fits, and the movers, timers and slow motion a
/// level attaches, so scene files can name them.
void RegisterCameraComponents(engine::ComponentRegistry& registry);

}  // namespace game
