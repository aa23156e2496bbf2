#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the touch controls: hold, slide, lean, swipes, lateral steering and dragging, so scene
/// files can name them.
void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace game
