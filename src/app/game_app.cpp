#include "app/game_app.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/component_registration.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_hints.h"
#include "engine/log/log.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/services.h"
#include "engine/render/window.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/scene_check.h"
#include "engine/world/world.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
/// A headless run with no --seconds or --frames stops after this much game time.
constexpr double kDefaultHeadlessSeconds = 60.0;
/// The screen a headless run lays out and aims against: a 1080 x 1920 portrait phone.
constexpr glm::vec2 kHeadlessScreen{1080.0f, 1920.0f};

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

struct GameApp::Impl {
    AppOptions options;
    std::optional<engine::platform::DataFolder> folder;
    std::unique_ptr<engine::platform::Services> services;
    std::optional<engine::platform::ServicesScope> servicesScope;
    engine::World world;
    engine::InputSystem input;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::FileSceneSource> scenes;

    // The scene goes before the systems its components talk to (physics bodies, services).
    ~Impl() {
        if (!world.QuitRequested()) world.Quit();
    }

    int Run();
    int Setup();
    bool StartFirstScene();
    int RunHeadless();
    int RunWindow();
    void Frame(float seconds);
};

GameApp::GameApp(AppOptions options) : m_Impl(std::make_unique<Impl>()) {
    m_Impl->options = std::move(options);
}

GameApp::~GameApp() = default;

int GameApp::Run() {
    return m_Impl->Run();
}

int GameApp::Impl::Run() {
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Debug
                                                 : engine::LogLevel::Info);
    if (options.checkScenes) {
        RegisterAllComponents();
        return engine::RunSceneCheck(options.checkFiles, std::cout);
    }
    if (!options.headless && !engine::render::IsDisplayAvailable()) {
        std::cerr
            << "hoophop: no display found. Run it with --headless (for example\n"
               "  hoophop --headless --autoplay win --shots shots/) to play without a window.\n";
        return 1;
    }
    if (int code = Setup(); code != 0) return code;
    const int code = options.headless ? RunHeadless() : RunWindow();
    engine::Log::SetFile({});
    return code;
}

int GameApp::Impl::Setup() {
    auto opened = engine::platform::DataFolder::Open(options.dataDir);
    if (!opened.folder) {
        engine::Log::Error("{}", opened.error);
        return 1;
    }
    folder = std::move(opened.folder);
    engine::Log::SetFile(folder->LogsFolder() / "engine.log");
    engine::Log::Info("data folder: {}", folder->Root().string());

    engine::platform::ServicesOptions serviceOptions;
    serviceOptions.ads.presentation = options.headless ? engine::platform::AdPresentation::Headless
                                                       : engine::platform::AdPresentation::Window;
    services = engine::platform::Services::CreateLocal(*folder, serviceOptions, 0.0);
    servicesScope.emplace(*services);

    RegisterAllComponents();
    scenes = std::make_unique<engine::FileSceneSource>(
        engine::FileSceneSource::FindDataRoot(ExecutableFolder()));
    world.SetSceneSource(scenes.get());
    if (options.seed) world.GetRandom().Seed(*options.seed);

    // Frame stages run in the order the systems are added: input, then physics.
    world.AddSystem(&input);
    world.SetService(&input);
    physics = std::make_unique<engine::PhysicsSystem>(world);
    if (!options.inputFile.empty()) {
        auto loaded = engine::ScriptedInput::FromFile(options.inputFile);
        if (!loaded.script) {
            engine::Log::Error("{}", loaded.error);
            return 2;
        }
        input.SetScript(std::move(*loaded.script));
    }
    return 0;
}

bool GameApp::Impl::StartFirstScene() {
    const std::string first = options.scene.empty() ? "Startup" : options.scene;
    return world.LoadSceneNow(first);
}

void GameApp::Impl::Frame(float seconds) {
    services->Update(world.GetClock().UnscaledTime());
    world.Frame(seconds);
}

int GameApp::Impl::RunHeadless() {
    world.SetScreenSize(kHeadlessScreen);
    input.SetScreen(kHeadlessScreen, kHeadlessScreen);
    if (!StartFirstScene()) return 1;
    std::int64_t frames = 0;
    if (options.frames) {
        frames = *options.frames;
    } else {
        const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
        frames = static_cast<std::int64_t>(std::llround(seconds / kHeadlessFrame));
    }
    for (std::int64_t i = 0; i < frames && !world.QuitRequested(); ++i)
        Frame(kHeadlessFrame);
    engine::Log::Info("headless run ended after {:.2f} s of game time in scene {}",
                      world.GetClock().Time(), world.GetScene().Name());
    world.Quit();
    return 0;
}

int GameApp::Impl::RunWindow() {
    engine::ApplyInputHints();
    std::string error;
    auto window = engine::render::Window::Create({}, error);
    if (!window) {
        engine::Log::Error("cannot open the game window: {}", error);
        return 1;
    }
    auto updateScreen = [&] {
        const glm::ivec2 pixels = window->DrawableSize();
        const glm::ivec2 points = window->SizeInPoints();
        world.SetScreenSize(glm::vec2(pixels));
        input.SetScreen(glm::vec2(pixels), glm::vec2(points));
    };
    updateScreen();
    if (!StartFirstScene()) return 1;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!world.QuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            input.HandleEvent(event);
            if (event.type == SDL_QUIT) world.RequestQuit();
            if (event.type == SDL_WINDOWEVENT) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        world.SetApplicationPaused(true);
                        services->SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        world.SetApplicationPaused(false);
                        services->SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateScreen();
                        break;
                    default:
                        break;
                }
            }
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float seconds = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        Frame(seconds);
        window->Present();
    }
    world.Quit();
    return 0;
}

}  // namespace app
