/*
 * Registers three core component types itself, then passes the same registry to RegisterLevelRules
 * for that function's own additions.
 */
#include "core/register_core_components.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_rules.h"
#include "core/main_scene.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<MainScene>();
    registry.Add<LevelManager>();
    RegisterLevelRules(registry);
}

}  // namespace game
