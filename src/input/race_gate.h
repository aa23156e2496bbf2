#pragma once

#include "core/game_manager.h"
#include "runners/player_controller.h"

namespace game {

/// True while the race is on and the manager's player runs: the only time the steering
/// components drive or steer anything.
inline bool PlayerIsRacing() {
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return false;
    const PlayerController* player = manager->Player.Get();
    return player && player->m_State == PlayerController::State::Running;
}

}  // namespace game
