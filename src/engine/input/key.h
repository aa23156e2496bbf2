#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "engine/scene/field.h"

namespace engine {

/// The keys the game reads: the arrows (and A, D for left, right) lean and stand in for swipes
/// on the desktop, Space and Return tap, Tab moves between buttons, the rest drive menus and
/// debugging. `Back` is the phone's back button. A gamepad presses them too (see GamepadKeys).
enum class Key { Left, Right, Up, Down, Space, Return, Escape, Back, Tab, Count };

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// Lower-case name used in input scripts ("left", "space", "back"); empty for `Key::Count`.
std::string_view KeyName(Key key);
/// The key with that lower-case name, or nothing.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine

/// Scene files name keys as input scripts do.
template <>
struct engine::EnumNames<engine::Key> {
    static constexpr std::pair<const char*, engine::Key> kValues[] = {
        {"left", engine::Key::Left},     {"right", engine::Key::Right},
        {"up", engine::Key::Up},         {"down", engine::Key::Down},
        {"space", engine::Key::Space},   {"return", engine::Key::Return},
        {"escape", engine::Key::Escape}, {"back", engine::Key::Back},
        {"tab", engine::Key::Tab},
    };
    static const auto& Values() { return kValues; }
};
