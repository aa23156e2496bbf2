#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the player, the opponents, their root, ragdolls, hit reactions and coins, so scene files
/// can name them.
void RegisterRunnerComponents(engine::ComponentRegistry& registry);

}  // namespace game
