#include "app/app_world.h"

#include "app/component_registration.h"
#include "app/game_identity.h"
#include "app/house_ad.h"
#include "app/state_hash.h"
#include "engine/audio/audio_system.h"
#include "engine/core/state_hasher.h"
#include "engine/log/log.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/file_watcher.h"
#include "engine/present/ui/collider_press_system.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/scene_reloader.h"
#include "sound/game_audio.h"

namespace app {

std::string DescribeContent(const engine::platform::ContentFolder& content) {
    return fmt::format("content folder: {} ({})", content.Root().string(), content.Reason());
}

namespace {

// Said once the log file is open, so the folder's own log tells where its files came from.
void LogMoves(const std::vector<engine::platform::FolderMove>& moves) {
    for (const engine::platform::FolderMove& move : moves) {
        if (move.outcome == engine::platform::FolderMove::Outcome::Moved) {
            engine::Log::Info("data folder: {}", move.Describe());
        } else {
            engine::Log::Warning("data folder: {}", move.Describe());
        }
    }
}

}  // namespace

AppWorld::AppWorld() : m_AdOverlay(m_World, HouseAd()) {}
AppWorld::~AppWorld() = default;

int AppWorld::OpenDataFolder(const AppOptions& options,
                             const engine::platform::ContentFolder& content) {
    auto opened = engine::platform::DataFolder::Open(DataFolderNames(), options.dataDir);
    if (!opened.folder) {
        engine::Log::Error("{}", opened.error);
        return 1;
    }
    m_Folder = std::move(opened.folder);
    if (m_Folder->Refusal() == engine::platform::WritePermit::FolderRefusal::Unusable) {
        engine::Log::Info("{}", DescribeContent(content));
        engine::Log::Warning("{}; playing on, with progress kept only until the game ends",
                             m_Folder->Problem());
    } else {
        // A game refused the folder shares the holder's log: it adds to it and starts no new one
        // under the holder's feet.
        engine::LogFileLimit limit;
        limit.newFileNow =
            m_Folder->Refusal() == engine::platform::WritePermit::FolderRefusal::None;
        engine::Log::SetFile(m_Folder->LogsFolder() / "engine.log", limit);
        engine::Log::Info("{}", DescribeContent(content));
        engine::Log::Info("data folder: {}", m_Folder->Root().string());
        if (m_Folder->Refusal() != engine::platform::WritePermit::FolderRefusal::None)
            engine::Log::Warning("{}; this game plays on without saving progress",
                                 m_Folder->Problem());
    }
    LogMoves(opened.moves);
    return 0;
}

int AppWorld::Build(const AppOptions& options, const engine::platform::ContentFolder& content,
                    bool headlessServices) {
    services::ServicesOptions serviceOptions;
    serviceOptions.ads.presentation =
        headlessServices ? services::AdPresentation::Headless : services::AdPresentation::Window;
    serviceOptions.settingsPath = content.Root() / "assets/settings.json";
    // Nobody holds a controller in a headless run.
    serviceOptions.controllerRumble = !options.headless;
    m_Services = services::Services::CreateLocal(*m_Folder, serviceOptions, 0.0);
    m_World.SetService(m_Services.get());
    // A headless run that writes no sound file has no listener: it makes no sounds and mixes
    // nothing.
    const bool heard = !options.headless || !options.audioOut.empty();
    game::InstallGameAudio(*m_Services, heard, content.Root() / "assets/sounds");
    if (!heard) m_Services->GetAudio().SetUnheard();
    if (!options.audioOut.empty()) m_Services->GetAudio().StartRecording();

    RegisterAllComponents();
    m_Scenes = std::make_unique<engine::FileSceneSource>(content.Root());
    m_World.SetSceneSource(m_Scenes.get());
    if (options.watch)
        if (int code = StartWatching(); code != 0) return code;
    if (options.seed) m_World.GetRandom().Seed(*options.seed);

    // Frame stages run in the order the systems are added: input, the interface's pointer
    // routing, presses on objects, then physics. Drawing is added last.
    m_World.AddSystem(&m_Input);
    m_World.SetService(&m_Input);
    m_World.SetService<engine::ModalOverlay>(&m_AdOverlay);
    m_Ui = std::make_unique<engine::UiEventSystem>(m_World);
    m_Presses = std::make_unique<engine::ColliderPressSystem>(m_World);
    m_Physics = std::make_unique<engine::PhysicsSystem>(m_World);
    m_Audio = std::make_unique<engine::audio::AudioSystem>(m_Services->GetAudio());
    m_World.AddSystem(m_Audio.get());
    return 0;
}

int AppWorld::StartWatching() {
    std::string error;
    auto watcher = engine::platform::FileWatcher::Create(error);
    if (!watcher) {
        engine::Log::Error("--watch: {}", error);
        return 1;
    }
    m_Reloader = std::make_unique<engine::SceneReloader>(m_World, *m_Scenes, std::move(watcher));
    engine::Log::Info("watch: the running scene reloads when its files change");
    return 0;
}

void AppWorld::Frame(float seconds) {
    if (m_Reloader) Reload();
    m_Services->Update(m_World.GetClock().UnscaledTime());
    m_World.Frame(seconds);
}

void AppWorld::Reload() {
    const auto outcome = m_Reloader->Update();
    if (outcome == engine::SceneReloader::Outcome::Failed) {
        std::vector<std::string> lines;
        for (const engine::SceneError& e : m_Reloader->Errors())
            lines.push_back(e.ToString());
        std::string title = fmt::format("{} not reloaded: {} error{}", m_World.GetScene().Name(),
                                        lines.size(), lines.size() == 1 ? "" : "s");
        m_ReloadErrors.Show(std::move(title), std::move(lines));
    } else if (m_Reloader->Errors().empty()) {
        m_ReloadErrors.Hide();
    }
}

void AppWorld::SetPaused(bool paused) {
    if (paused != m_Paused) engine::Log::Debug("application {}", paused ? "paused" : "resumed");
    m_Paused = paused;
    m_World.SetApplicationPaused(paused);
    m_Services->SetPaused(paused);
}

std::string AppWorld::StateHash() {
    // The save is written on the writer's thread: what the hash reads is what the game saved
    // only once that write is done, whenever the thread gets to it.
    m_Services->Writer().Flush();
    return engine::StateHasher::Hex(HashGameState(m_World, m_Folder->Root()));
}

}  // namespace app
