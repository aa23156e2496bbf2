#pragma once

#include "core/game_session.h"

namespace game {

/// True while the race is on and the manager's player runs: the only time the steering
/// components drive or steer anything.
inline bool PlayerIsRacing() {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return false;
    return manager->PlayerIsRunning();
}

}  // namespace game
