#pragma once

#include <optional>

#include "core/settings_store.h"

namespace engine::render {
class Window;
struct WindowOptions;
}  // namespace engine::render

namespace app {

struct AppOptions;

/// The window's place, size and fullscreen switch from one run to the next, in settings.json:
/// the window opens as the player left it, unless the command line says otherwise (`--size`
/// for the size, `--fullscreen` to start fullscreen). While the window is fullscreen, the size
/// and place it keeps are those it goes back to.
class WindowMemory {
public:
    explicit WindowMemory(game::SettingsStore store) : m_Store(std::move(store)) {}

    /// The stored placement into `window`, then the command line's over it.
    void Apply(const AppOptions& options, engine::render::WindowOptions& window);
    /// After the window opened, moved, changed size or went in or out of fullscreen.
    void Track(const engine::render::Window& window);
    /// Writes the placement to the settings when it differs from the stored one.
    void Keep(const engine::render::Window& window);

private:
    game::SettingsStore m_Store;
    std::optional<game::WindowPlacement> m_Stored;
    /// The last placement of the window out of fullscreen; the fullscreen switch is read at
    /// Keep.
    std::optional<game::WindowPlacement> m_Windowed;
};

}  // namespace app
