#pragma once

#include <cstdint>
#include <utility>

#include "engine/scene/field.h"

namespace game {

/// Where a level stands. Most components read it to decide whether they act; the values are
/// fixed because scene files and analytics dumps carry them as numbers.
enum class GameState : std::int32_t {
    PreStart = 0,  ///< Loaded, start menu up or about to be; the race has not begun.
    Started = 1,   ///< The race is on.
    Fail = 2,      ///< The player reached the finish after the opponent.
    Win = 3,       ///< The final throw has landed.
    Endgame = 4,   ///< The player reached the finish first; timing bar and throw in progress.
};

}  // namespace game

template <>
struct engine::EnumNames<game::GameState> {
    static constexpr std::pair<const char*, game::GameState> kValues[] = {
        {"PreStart", game::GameState::PreStart}, {"Started", game::GameState::Started},
        {"Fail", game::GameState::Fail},         {"Win", game::GameState::Win},
        {"Endgame", game::GameState::Endgame},
    };
    static const auto& Values() { return kValues; }
};
