/*
 * Makes the level folder's four component types known to the registry, then passes the same
 * registry on to receive the level scene rules.
 */
#include "level/register_level_components.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/level_rules.h"
#include "level/lost_race_fast_forward.h"
#include "level/main_scene.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<MainScene>();
    registry.Add<LevelManager>();
    registry.Add<LostRaceFastForward>();
    RegisterLevelRules(registry);
}

}  // namespace game
