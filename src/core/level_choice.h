#pragma once

#include <cstdint>
#include <string>

namespace game {

/// The level scene that level number `level` plays: levels up to `maxLevel` play their own
/// scene, later ones cycle through scenes `randomStartLevel` .. `maxLevel` in order. Expects
/// 1 <= randomStartLevel <= maxLevel; outside that (a designer slip) it logs an error and plays
/// `maxLevel` rather than divide by zero.
std::int32_t ChooseLevelScene(std::int32_t level, std::int32_t maxLevel,
                              std::int32_t randomStartLevel);

/// "Level" followed by the scene number: 1 gives "Level1".
std::string LevelSceneName(std::int32_t sceneNumber);

}  // namespace game
