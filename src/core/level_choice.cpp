#include "core/level_choice.h"

#include <fmt/format.h>

#include <charconv>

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

std::int32_t LevelPlayedIn(std::string_view sceneName, std::int32_t level, std::int32_t maxLevel,
                           std::int32_t randomStartLevel) {
    constexpr std::string_view kPrefix = "Level";
    if (!sceneName.starts_with(kPrefix)) return level;
    const std::string_view digits = sceneName.substr(kPrefix.size());
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1) return level;
    // The cycle's scenes play many levels: only a scene the save would not have loaded says
    // which level this is.
    if (level >= 1 && ChooseLevelScene(level, maxLevel, randomStartLevel) == number) return level;
    return number;
}

std::string LevelSceneName(std::int32_t sceneNumber) {
    return fmt::format("Level{}", sceneNumber);
}

}  // namespace game
