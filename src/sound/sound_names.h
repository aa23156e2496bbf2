#pragma once

#include <array>
#include <cstddef>
#include <iterator>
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

/// Every effect and every track the bank holds, each once. The bank is made from these lists
/// (a name without its recipe, or a recipe out of step, does not compile) and the tests walk
/// them, so a new sound is added here and beside its recipe, nowhere else.
inline constexpr std::array kEffectNames = {
    kBounce, kCoin, kDunk, kHoopBurst, kBonusHoop, kClick,     kBarTick,      kBarStop,
    kThrow,  kWin,  kLose, kConfetti,  kOvertake,  kOvertaken, kOpponentWins, kStumble,
};
inline constexpr std::array kMusicNames = {kMenuMusic, kRaceMusic};

/// True when `recipes` (each with a `name`) name exactly `names`, in the same order: for the
/// static_assert beside each table of recipes.
template <typename Recipes, typename Names>
constexpr bool NamedInOrder(const Recipes& recipes, const Names& names) {
    if (std::size(recipes) != std::size(names)) return false;
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (recipes[i].name != names[i]) return false;
    return true;
}

}  // namespace game::sounds
