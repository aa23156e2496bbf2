#include "core/level_choice.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace game {

std::int32_t ChooseLevelScene(std::int32_t level, std::int32_t maxLevel,
                              std::int32_t randomStartLevel) {
    if (level <= maxLevel) return level;
    if (randomStartLevel < 1 || randomStartLevel > maxLevel) {
        engine::Log::Error(
            "level choice: m_RandomStartLevel {} is outside 1 .. m_MaxLevel {}; playing scene {}",
            randomStartLevel, maxLevel, maxLevel);
        return maxLevel;
    }
    // In 64 bits: with level near INT32_MAX the difference still fits, and so does the cycle
    // length when maxLevel is INT32_MAX.
    const std::int64_t cycle = static_cast<std::int64_t>(maxLevel) - randomStartLevel + 1;
    const std::int64_t offset = (static_cast<std::int64_t>(level) - randomStartLevel) % cycle;
    return static_cast<std::int32_t>(randomStartLevel + offset);
}

std::string LevelSceneName(std::int32_t sceneNumber) {
    return fmt::format("Level{}", sceneNumber);
}

}  // namespace game
