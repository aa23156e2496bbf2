/*
 * Adds the seven runner component types to the registry it is given, one call per type; it keeps
 * no state, so a new component type needs its own call before scene files can name it.
 */
#include "runners/register_runner_components.h"

#include "runners/coin_script.h"
#include "runners/collider_hit_reaction.h"
#include "runners/lean_stumble.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "runners/players_root.h"
#include "runners/ragdoll_controller.h"

namespace game {

void RegisterRunnerComponents(engine::ComponentRegistry& registry) {
    registry.Add<PlayerController>();
    registry.Add<OpponentMovement>();
    registry.Add<ColliderHitReaction>();
    registry.Add<CoinScript>();
    registry.Add<PlayersRoot>();
    registry.Add<RagdollController>();
    registry.Add<LeanStumble>();
}

}  // namespace game
