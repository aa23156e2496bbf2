#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the object pool, so scene files can name them.
void RegisterPoolComponents(engine::ComponentRegistry& registry);

}  // namespace game
