#pragma once

#include <fmt/format.h>

#include <string>

namespace game {

/// How every analytics event names a level: "level" + the decimal number, unchecked, so 7
/// gives "level7" and -3 gives "level-3".
inline std::string AnalyticsLevelName(int level) {
    return fmt::format("level{}", level);
}

}  // namespace game
