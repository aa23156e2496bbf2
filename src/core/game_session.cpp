/*
 * Works out the level number for labels afresh from the scene's name.
 */
#include "core/game_session.h"

#include "core/level_choice.h"
#include "engine/scene/scene.h"

namespace game {

std::int32_t GameSession::PlayedLevel() const {
    return LevelPlayedIn(GetScene().Name(), m_Level, m_MaxLevel, m_RandomStartLevel);
}

}  // namespace game
