/*
 * Registers this folder's three component types, then the whole-scene rules, so scene files can be
 * both built and checked.
 */
#include "level/register_level_components.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/level_rules.h"
#include "level/main_scene.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<MainScene>();
    registry.Add<LevelManager>();
    RegisterLevelRules(registry);
}

}  // namespace game
