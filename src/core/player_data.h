#pragma once

#include <cstdint>

namespace game {

/// The player's kept progress: the one record of playerinfo.dat. The members are stored in this
/// order; a fresh record holds 0, 0 and false until the game manager fills it.
struct PlayerData {
    /// Level number the player has reached; the game treats values below 1 as 1.
    std::int32_t level = 0;
    /// Coin total over all finished levels.
    std::int32_t coin = 0;
    /// Whether haptic pulses are on.
    bool haptics = false;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace game
