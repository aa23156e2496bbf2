#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the game manager, the main scene and the level manager, so scene files can name them,
/// and the whole-scene rules a level must pass. Each game folder registers its own types beside
/// it; the app calls them all.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
