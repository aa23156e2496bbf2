/*
 * Fills one shared registry with component types by passing it to the register function of each
 * engine module, then to the game's.
 */
#include "app/component_registration.h"

#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/present/ui/register_ui_components.h"
#include "engine/scene/component_type.h"
#include "engine/scenefile/engine_components.h"
#include "game/register_game_components.h"

namespace app {

void RegisterAllComponents() {
    // The scene check reads this same global registry, so GameApp registers before checking or
    // loading scenes.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngineComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterPresentComponents(registry);
    engine::RegisterUiComponents(registry);
    game::RegisterGameComponents(registry);
}

}  // namespace app
