#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "engine/input/input_system.h"
#include "engine/platform/content_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/present/ui/message_panel.h"
#include "engine/world/world.h"
#include "services/ad_overlay.h"
#include "services/services.h"

namespace engine {
class UiEventSystem;
class ColliderPressSystem;
class PhysicsSystem;
class FileSceneSource;
class SceneReloader;
namespace audio {
class AudioSystem;
}
}  // namespace engine

namespace app {

/// "content folder: ROOT (WHY)", the engine log's first line.
std::string DescribeContent(const engine::platform::ContentFolder& content);

/// The game as every session runs it: the data folder, the services, the world with its
/// systems and scene files and, with --watch, the reloader that loads the running scene again
/// when its files change.
class AppWorld {
public:
    AppWorld();
    ~AppWorld();
    AppWorld(const AppWorld&) = delete;
    AppWorld& operator=(const AppWorld&) = delete;

    /// Opens the data folder and starts the log in it; the exit code on failure, else 0.
    int OpenDataFolder(const AppOptions& options, const engine::platform::ContentFolder& content);
    /// The services (presented as in a window or headless), the game's sounds, the scene files
    /// and the systems, in the order the frame's stages run them; the exit code on failure.
    int Build(const AppOptions& options, const engine::platform::ContentFolder& content,
              bool headlessServices);
    /// One frame of the game: the reloader's look at the files, the services, the world.
    void Frame(float seconds);
    /// Pauses the game and its services (the device's sound, the haptics).
    void SetPaused(bool paused);
    /// The hash of the game as it stands (see state_hash.h), in hex.
    std::string StateHash();

    engine::World& World() { return m_World; }
    engine::InputSystem& Input() { return m_Input; }
    services::Services& GetServices() { return *m_Services; }
    engine::platform::DataFolder& Folder() { return *m_Folder; }
    /// Why the running scene was not reloaded, shown over the game.
    engine::MessagePanel& ReloadErrors() { return m_ReloadErrors; }

private:
    int StartWatching();
    void Reload();

    std::optional<engine::platform::DataFolder> m_Folder;
    /// Destroyed after the world, which holds them: the scene's last hooks still reach them.
    std::unique_ptr<services::Services> m_Services;
    engine::World m_World;
    engine::InputSystem m_Input;
    std::unique_ptr<engine::UiEventSystem> m_Ui;
    std::unique_ptr<engine::ColliderPressSystem> m_Presses;
    std::unique_ptr<engine::PhysicsSystem> m_Physics;
    std::unique_ptr<engine::FileSceneSource> m_Scenes;
    std::unique_ptr<engine::SceneReloader> m_Reloader;
    engine::MessagePanel m_ReloadErrors;
    std::unique_ptr<engine::audio::AudioSystem> m_Audio;
    /// The ad stand-in's card: the world's modal overlay, drawn and pressed in every run whose
    /// services present ads as in a window (a window's replay too).
    services::AdOverlay m_AdOverlay;
    /// As last set by SetPaused: the window's focus, or the browser tab's visibility.
    bool m_Paused = false;
};

}  // namespace app
