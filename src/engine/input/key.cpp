/*
 * Converts between keys and their script names by searching or indexing one table.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

// Indexed by the value of Key, so the order must follow the enum: Key::Up is 2 and reads "up".
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "left", "right", "up", "down", "space", "return", "escape", "back", "tab"};

}  // namespace

std::string_view KeyName(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return {};
    return kNames[index];
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
