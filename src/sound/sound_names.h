#pragma once

#include <string_view>

namespace game::sounds {

/// The names the game's sounds and tracks go by, in the audio bank and in the components that
/// play them.
inline constexpr std::string_view kBounce = "bounce";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kDunk = "dunk";
inline constexpr std::string_view kHoopBurst = "hoop_burst";
inline constexpr std::string_view kBonusHoop = "bonus_hoop";
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kBarTick = "bar_tick";
inline constexpr std::string_view kBarStop = "bar_stop";
inline constexpr std::string_view kThrow = "throw";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLose = "lose";
inline constexpr std::string_view kConfetti = "confetti";
inline constexpr std::string_view kOvertake = "overtake";
inline constexpr std::string_view kOvertaken = "overtaken";
inline constexpr std::string_view kOpponentWins = "opponent_wins";
inline constexpr std::string_view kStumble = "stumble";

inline constexpr std::string_view kMenuMusic = "menu";
inline constexpr std::string_view kRaceMusic = "race";

}  // namespace game::sounds
