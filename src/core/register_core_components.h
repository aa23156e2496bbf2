#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the game core's component types, and those it works with (menu, camera rig, runners,
/// finish line, final throw, pool, analytics and ads), so scene files can name them.
void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game
