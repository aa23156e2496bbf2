#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The level scene that level number `level` plays: levels up to `maxLevel` play their own
/// scene, later ones cycle through scenes `randomStartLevel` .. `maxLevel` in order. Expects
/// 1 <= randomStartLevel <= maxLevel; outside that (a designer slip) it logs an error and plays
/// `maxLevel` rather than divide by zero.
std::int32_t ChooseLevelScene(std::int32_t level, std::int32_t maxLevel,
                              std::int32_t randomStartLevel);

/// The level number a scene plays as, for what the player sees: `level` when `sceneName` is the
/// scene `level` plays (or no level scene at all), otherwise the scene's own number. A run
/// started straight in "Level3" on a save at level 1 plays level 3.
std::int32_t LevelPlayedIn(std::string_view sceneName, std::int32_t level, std::int32_t maxLevel,
                           std::int32_t randomStartLevel);

/// "Level" followed by the scene number: 1 gives "Level1".
std::string LevelSceneName(std::int32_t sceneNumber);

}  // namespace game
