#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/component_registration.h"
#include "app/house_ad.h"
#include "app/print_schema.h"
#include "app/quit_signals.h"
#include "app/save_notice.h"
#include "app/state_hash.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_file.h"
#include "engine/core/state_hasher.h"
#include "engine/input/input_file.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_hints.h"
#include "engine/log/log.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/content_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_watcher.h"
#include "engine/platform/services.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/render_system.h"
#include "engine/present/screenshot.h"
#include "engine/present/ui/canvas_renderer.h"
#include "engine/present/ui/collider_press_system.h"
#include "engine/present/ui/message_panel.h"
#include "engine/present/ui/notice_overlay.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/scene_check.h"
#include "engine/scenefile/scene_reloader.h"
#include "engine/time/frame_rate_meter.h"
#include "engine/world/world.h"
#include "sound/game_audio.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
/// A headless run with no --seconds or --frames stops after this much game time.
constexpr double kDefaultHeadlessSeconds = 60.0;
/// The screen a headless run lays out and aims against unless --size says otherwise: a portrait
/// phone.
constexpr glm::ivec2 kHeadlessScreen{540, 960};
/// The data folder's files a run starts from, kept in its recording: the save and the settings.
constexpr std::array<const char*, 2> kRecordedFiles = {"playerinfo.dat", "settings.json"};

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// The window's title and the icon beside it, under the content folder.
constexpr const char* kTitle = "Hoop Hop";

engine::platform::DataFolderNames DataFolderNames() {
    return {.environmentVariable = "HOOPHOP_DATA_DIR",
            .organisation = "HoopHop",
            .application = "HoopHop",
            .gameName = kTitle};
}
constexpr const char* kIcon = "assets/icons/hoophop-256.png";

std::filesystem::path Executable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

engine::platform::ContentFolderResult FindContent(const std::string& flagDir) {
    engine::platform::ContentSearch search;
    search.flagDir = flagDir;
    search.environmentVariable = "HOOPHOP_CONTENT_DIR";
    search.executable = Executable();
    search.installedRelative = HOOPHOP_INSTALLED_CONTENT;
    search.buildTreeMarker = "hoophop-content.txt";
    return engine::platform::ContentFolder::Find(search);
}

std::string Describe(const engine::platform::ContentFolder& content) {
    return fmt::format("content folder: {} ({})", content.Root().string(), content.Reason());
}

/// SDL's video subsystem held for a window run.
class VideoSession {
public:
    explicit VideoSession(bool start)
        : m_Started(start && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSession() {
        if (m_Started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    /// Starts again with the named driver.
    void Restart(const char* driver) {
        if (m_Started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", driver, 1);
        m_Started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }

private:
    bool m_Started;
};

using Steady = std::chrono::steady_clock;

double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

/// CPU time of every thread of the process: the driver's rasterising threads count too.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

}  // namespace

struct GameApp::Impl {
    // First in, last out: SDL, started below, must find these handlers in place.
    QuitSignals signals;
    AppOptions options;
    std::optional<engine::platform::ContentFolder> content;
    std::optional<engine::platform::DataFolder> folder;
    std::unique_ptr<engine::platform::Services> services;
    std::optional<engine::platform::ServicesScope> servicesScope;
    engine::World world;
    engine::InputSystem input;
    std::unique_ptr<engine::UiEventSystem> ui;
    std::unique_ptr<engine::ColliderPressSystem> presses;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::FileSceneSource> scenes;
    std::unique_ptr<engine::SceneReloader> reloader;
    engine::MessagePanel reloadErrors;
    // Drawing: a real window, or an offscreen view for screenshots without a display.
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> windowRenderer;
    std::unique_ptr<engine::OffscreenView> offscreen;
    engine::CanvasRenderer canvas;
    engine::NoticeOverlay notice{SaveNotice};
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    std::unique_ptr<AutoplayBot> bot;
    int shotCount = 0;
    // Record and replay.
    std::optional<engine::InputRecording> replay;
    std::size_t replayFrame = 0;
    std::unique_ptr<engine::InputRecorder> recorder;
    std::ofstream stateHashes;
    engine::RecordedScreen screen;
    bool hashPrinted = false;

    // The scene goes before the systems its components talk to (physics bodies, services).
    ~Impl() {
        if (!world.QuitRequested()) world.Quit();
        if (render) render->Detach();
    }

    int Run();
    int Setup();
    int LoadInput();
    int SeedDataFolder();
    bool StartRecording(const std::string& firstScene);
    void SetPaused(bool paused);
    void SetGameScreen(const engine::RecordedScreen& next);
    /// Feeds the next recorded frame's changes and events; its time step, or none at the end.
    std::optional<float> ReplayNextFrame();
    /// The hash of the game as it stands (see state_hash.h), in hex.
    std::string StateHash();
    /// The state hash of the game as it stands, on the console.
    void PrintStateHash();
    /// Prints the state hash (unless printed already) and ends the game.
    int Finish(int code);
    bool StartFirstScene();
    int RunHeadless();
    int RunWindow();
    bool WriteAudio();
    /// Ends the frame, and the run when a quit signal has come.
    void Frame(float seconds);
    /// 128 + the signal that ended the run, or 0.
    int InterruptedCode() const;
    void Reload();
    /// Adds the overlays every drawing path has, over the scene.
    void AddOverlays();
    void SetScreen(glm::ivec2 pixels, glm::ivec2 points);
    glm::ivec2 HeadlessScreen() const {
        return options.size ? glm::ivec2(options.size->first, options.size->second)
                            : kHeadlessScreen;
    }
    bool MakeOffscreen(std::string& error);
    /// The anti-aliasing asked for with --samples, else the renderer's own pick.
    engine::render::DrawingChoice Drawing() const {
        return options.samples ? engine::render::DrawingChoice::Samples(*options.samples)
                               : engine::render::DrawingChoice{};
    }
    /// Draws the current frame offscreen (when it is not drawn every frame) and writes it.
    bool Screenshot(const std::filesystem::path& path);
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
    auto found = FindContent(options.contentDir);
    if (!found.folder) {
        engine::Log::Error("{}", found.error);
        return 1;
    }
    content = std::move(found.folder);
    if (options.printSchema) {
        RegisterAllComponents();
        return PrintSceneSchema(content->Root(), std::cout);
    }
    if (options.checkScenes) {
        engine::Log::Info("{}", Describe(*content));
        RegisterAllComponents();
        return engine::RunSceneCheck(options.checkFiles, std::cout, content->Root(),
                                     engine::ComponentRegistry::Global());
    }
    const bool offscreenShot = !options.headless && !options.screenshot.empty();
    // Video stays up for the whole run: SDL picks its driver at the first start, and a later
    // start after a full stop could settle on another one.
    VideoSession video(!options.headless);
    if (!options.headless && !offscreenShot && !engine::render::IsDisplayAvailable()) {
        std::cerr << "hoophop: no display found. Run it with --headless to play without a "
                     "window, for example\n  hoophop --headless --autoplay win --shots shots/\n";
        return 1;
    }
    if (offscreenShot && !engine::render::IsDisplayAvailable()) {
        // A screenshot needs no display: SDL's offscreen driver renders through Mesa alone.
        video.Restart("offscreen");
    }
    if (int code = Setup(); code != 0) return code;
    const int code = options.headless ? RunHeadless() : RunWindow();
    // Every run, a signalled one too, ends here: the last line of the log says it got this far.
    engine::Log::Info("run ended, exit code {}", code);
    engine::Log::SetFile({});
    return code;
}

int GameApp::Impl::Setup() {
    auto opened = engine::platform::DataFolder::Open(DataFolderNames(), options.dataDir);
    if (!opened.folder) {
        engine::Log::Error("{}", opened.error);
        return 1;
    }
    folder = std::move(opened.folder);
    if (folder->Refusal() == engine::platform::WritePermit::FolderRefusal::Unusable) {
        engine::Log::Info("{}", Describe(*content));
        engine::Log::Warning("{}; playing on, with progress kept only until the game ends",
                             folder->Problem());
    } else {
        engine::Log::SetFile(folder->LogsFolder() / "engine.log");
        engine::Log::Info("{}", Describe(*content));
        engine::Log::Info("data folder: {}", folder->Root().string());
        if (folder->Refusal() != engine::platform::WritePermit::FolderRefusal::None)
            engine::Log::Warning("{}; this game plays on without saving progress",
                                 folder->Problem());
    }
    if (int code = LoadInput(); code != 0) return code;

    engine::platform::ServicesOptions serviceOptions;
    // A replay presents the services as the recorded run did, whatever it is shown on.
    const bool headlessServices = replay ? !replay->window : options.headless;
    serviceOptions.ads.presentation = headlessServices ? engine::platform::AdPresentation::Headless
                                                       : engine::platform::AdPresentation::Window;
    serviceOptions.settingsPath = content->Root() / "assets/settings.json";
    // Nobody holds a controller in a headless run.
    serviceOptions.controllerRumble = !options.headless;
    services = engine::platform::Services::CreateLocal(*folder, serviceOptions, 0.0);
    servicesScope.emplace(*services);
    // A headless run that writes no sound file has no listener: it makes no sounds and mixes
    // nothing.
    const bool heard = !options.headless || !options.audioOut.empty();
    game::InstallGameAudio(*services, heard);
    if (!heard) services->GetAudio().SetUnheard();
    if (!options.audioOut.empty()) services->GetAudio().StartRecording();

    RegisterAllComponents();
    scenes = std::make_unique<engine::FileSceneSource>(content->Root());
    world.SetSceneSource(scenes.get());
    if (options.watch) {
        std::string error;
        auto watcher = engine::platform::FileWatcher::Create(error);
        if (!watcher) {
            engine::Log::Error("--watch: {}", error);
            return 1;
        }
        reloader = std::make_unique<engine::SceneReloader>(world, *scenes, std::move(watcher));
        engine::Log::Info("watch: the running scene reloads when its files change");
    }
    if (options.seed) world.GetRandom().Seed(*options.seed);

    // Frame stages run in the order the systems are added: input, the interface's pointer
    // routing, presses on objects, then physics. Drawing is added last.
    world.AddSystem(&input);
    world.SetService(&input);
    ui = std::make_unique<engine::UiEventSystem>(world);
    presses = std::make_unique<engine::ColliderPressSystem>(world);
    physics = std::make_unique<engine::PhysicsSystem>(world);
    audio = std::make_unique<engine::audio::AudioSystem>(services->GetAudio());
    world.AddSystem(audio.get());
    if (!options.stateHashesFile.empty()) {
        stateHashes.open(options.stateHashesFile, std::ios::trunc);
        if (!stateHashes) {
            engine::Log::Error("{}: cannot be written", options.stateHashesFile);
            return 1;
        }
    }
    if (!options.autoplay.empty()) {
        const auto mode =
            options.autoplay == "win" ? AutoplayBot::Mode::Win : AutoplayBot::Mode::Lose;
        bot = std::make_unique<AutoplayBot>(
            world, mode, options.power, [this](std::string_view screenName) {
                if (options.shotsDir.empty()) return;
                const auto name = fmt::format("{:02}-{}-{}.png", ++shotCount,
                                              world.GetScene().Name(), screenName);
                Screenshot(std::filesystem::path(options.shotsDir) / name);
            });
        bot->SetLevels(options.levels);
        input.AddFeeder(bot.get());
    }
    return 0;
}

int GameApp::Impl::LoadInput() {
    if (options.inputFile.empty()) return 0;
    engine::InputFileText file = engine::ReadInputFile(options.inputFile);
    if (!file.text) {
        engine::Log::Error("{}", file.error);
        return 2;
    }
    if (!engine::IsRecording(*file.text)) {
        auto loaded = engine::ScriptedInput::FromJson(*file.text, options.inputFile);
        if (!loaded.script) {
            engine::Log::Error("{}", loaded.error);
            return 2;
        }
        input.SetScript(std::move(*loaded.script));
        return 0;
    }
    engine::RecordingReadResult read = engine::ReadRecording(*file.text, options.inputFile);
    if (!read) {
        engine::Log::Error("{}", read.error);
        return 2;
    }
    if (!read.note.empty()) engine::Log::Warning("{}", read.note);
    if (!options.autoplay.empty()) {
        engine::Log::Error(
            "{}: is a recording, which already holds every touch of its run; "
            "--autoplay cannot play it as well",
            options.inputFile);
        return 2;
    }
    replay = std::move(*read.recording);
    options.seed = replay->seed;
    options.scene = replay->scene;
    return SeedDataFolder();
}

int GameApp::Impl::SeedDataFolder() {
    if (folder->Refusal() != engine::platform::WritePermit::FolderRefusal::None) {
        engine::Log::Error("the replay of {} needs a data folder of its own to write: {}",
                           options.inputFile, folder->Problem());
        return 1;
    }
    // A replay starts from the recorded files. It never overwrites other ones: they may be a
    // player's progress.
    std::vector<std::string> names(kRecordedFiles.begin(), kRecordedFiles.end());
    for (const auto& [name, bytes] : replay->files)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    for (const std::string& name : names) {
        const auto path = folder->File(name);
        const auto recorded = replay->files.find(name);
        const std::optional<std::string> present = ReadWholeFile(path);
        std::error_code ec;
        const bool inTheWay = !present && std::filesystem::exists(path, ec);
        if (inTheWay ||
            (present && (recorded == replay->files.end() || *present != recorded->second))) {
            engine::Log::Error(
                "{}: the replay of {} starts from the data folder it recorded, and "
                "this one already holds another {}; replay into a fresh --data-dir",
                path.string(), options.inputFile, name);
            return 1;
        }
        if (present || recorded == replay->files.end()) continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(recorded->second.data(), std::streamsize(recorded->second.size()));
        if (!out.flush()) {
            engine::Log::Error("{}: cannot be written", path.string());
            return 1;
        }
    }
    return 0;
}

bool GameApp::Impl::StartRecording(const std::string& firstScene) {
    engine::InputRecording header;
    header.seed = options.seed;
    header.scene = firstScene;
    header.window = replay ? replay->window : !options.headless;
    header.screen = screen;
    for (const char* name : kRecordedFiles)
        if (auto bytes = ReadWholeFile(folder->File(name))) header.files[name] = std::move(*bytes);
    std::string error;
    recorder = engine::InputRecorder::Start(options.recordFile, header, error);
    if (!recorder) {
        engine::Log::Error("{}", error);
        return false;
    }
    input.Collector().SetObserver([this](const SDL_Event& event) { recorder->Observe(event); });
    engine::Log::Info("recording to {}", options.recordFile);
    return true;
}

void GameApp::Impl::SetPaused(bool paused) {
    world.SetApplicationPaused(paused);
    services->SetPaused(paused);
    if (recorder) recorder->SetPaused(paused);
}

void GameApp::Impl::SetGameScreen(const engine::RecordedScreen& next) {
    screen = next;
    world.SetScreenSize(glm::vec2(next.pixels));
    input.SetScreen(glm::vec2(next.pixels), glm::vec2(next.points));
    if (recorder) recorder->SetScreen(next);
}

void GameApp::Impl::SetScreen(glm::ivec2 pixels, glm::ivec2 points) {
    if (render) render->SetViewport(pixels);
    // What a replayed game lays out against is the recorded screen, whatever it is shown on.
    if (!replay) SetGameScreen({pixels, points});
}

std::optional<float> GameApp::Impl::ReplayNextFrame() {
    if (replayFrame >= replay->frames.size()) return std::nullopt;
    const engine::RecordedFrame& frame = replay->frames[replayFrame++];
    if (frame.screen) SetGameScreen(*frame.screen);
    for (const bool paused : frame.pauses)
        SetPaused(paused);
    engine::SendRecordedEvents(frame, input.Collector(), glm::vec2(screen.points));
    return frame.seconds;
}

bool GameApp::Impl::StartFirstScene() {
    const std::string first = options.scene.empty() ? "Startup" : options.scene;
    if (replay) SetGameScreen(replay->screen);
    if (!options.recordFile.empty() && !StartRecording(first)) return false;
    return world.LoadSceneNow(first);
}

void GameApp::Impl::Frame(float seconds) {
    if (reloader) Reload();
    services->Update(world.GetClock().UnscaledTime());
    world.Frame(seconds);
    if (recorder) recorder->EndFrame(seconds);
    if (stateHashes.is_open()) {
        stateHashes << world.GetClock().FrameCount() - 1 << ' ' << StateHash() << '\n';
    }
    if (const int signal = QuitSignals::Received(); signal != 0 && !world.QuitRequested()) {
        engine::Log::Info("{} received: quitting at the end of this frame",
                          QuitSignals::Name(signal));
        world.RequestQuit();
    }
}

int GameApp::Impl::InterruptedCode() const {
    // The shell's convention for a run cut short by a signal.
    const int signal = QuitSignals::Received();
    return signal != 0 ? 128 + signal : 0;
}

std::string GameApp::Impl::StateHash() {
    // The save is written on the writer's thread: what the hash reads is what the game saved
    // only once that write is done, whenever the thread gets to it.
    services->Writer().Flush();
    return engine::StateHasher::Hex(HashGameState(world, folder->Root()));
}

void GameApp::Impl::PrintStateHash() {
    std::cout << "state hash: " << StateHash() << "\n";
    hashPrinted = true;
}

int GameApp::Impl::Finish(int code) {
    if (replay) {
        engine::Log::Info("replay of {} ended after frame {} of {}", options.inputFile,
                          static_cast<std::int64_t>(replayFrame) - 1, replay->frames.size());
    }
    if (!hashPrinted) PrintStateHash();
    stateHashes.close();
    recorder.reset();
    world.Quit();
    if (!WriteAudio() && code == 0) code = 1;
    return code;
}

void GameApp::Impl::Reload() {
    const auto outcome = reloader->Update();
    if (outcome == engine::SceneReloader::Outcome::Failed) {
        std::vector<std::string> lines;
        for (const engine::SceneError& e : reloader->Errors())
            lines.push_back(e.ToString());
        std::string title = fmt::format("{} not reloaded: {} error{}", world.GetScene().Name(),
                                        lines.size(), lines.size() == 1 ? "" : "s");
        reloadErrors.Show(std::move(title), std::move(lines));
    } else if (reloader->Errors().empty()) {
        reloadErrors.Hide();
    }
}

void GameApp::Impl::AddOverlays() {
    canvas.SetAdCard(HouseAd());
    render->AddOverlay(&canvas);
    render->AddOverlay(&notice);
    render->AddOverlay(&reloadErrors);
}

bool GameApp::Impl::MakeOffscreen(std::string& error) {
    offscreen = engine::OffscreenView::Create(HeadlessScreen(), error, Drawing());
    if (!offscreen) return false;
    // A headless run draws only the frames it keeps, far apart in time.
    if (options.headless) offscreen->Renderer().SetScaleMovingText(false);
    render = std::make_unique<engine::RenderSystem>(offscreen->Renderer(), offscreen->Size());
    AddOverlays();
    return true;
}

bool GameApp::Impl::Screenshot(const std::filesystem::path& path) {
    std::string error;
    if (!render && !MakeOffscreen(error)) {
        engine::Log::Error("screenshot {}: cannot draw here: {}", path.string(), error);
        return false;
    }
    engine::render::Renderer& renderer = offscreen ? offscreen->Renderer() : *windowRenderer;
    // Headless runs draw only the frames they keep.
    if (options.headless) render->DrawFrame(world);
    if (!engine::SaveScreenshot(renderer, path, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    engine::Log::Info("screenshot written: {} ({} particles)", path.string(),
                      render->LastStats().particles);
    return true;
}

int GameApp::Impl::RunHeadless() {
    if (!options.screenshot.empty() || !options.shotsDir.empty()) {
        // The pictures come from frames that are not otherwise drawn, but the bursts in them
        // (confetti, dunks, coin sparkles) live on every frame, so the drawing stage runs
        // from the start without drawing.
        std::string error;
        if (MakeOffscreen(error)) {
            render->SetDrawEveryFrame(false);
            render->Attach(world);
        } else {
            engine::Log::Error("pictures cannot be drawn here: {}", error);
        }
    }
    SetScreen(HeadlessScreen(), HeadlessScreen());
    if (!StartFirstScene()) return 1;
    std::int64_t frames = 0;
    if (replay) {
        frames = static_cast<std::int64_t>(replay->frames.size());
        if (options.frames) frames = std::min(frames, *options.frames);
    } else if (options.frames) {
        frames = *options.frames;
    } else {
        double seconds = options.seconds.value_or(
            bot ? AutoplayBot::kDefaultSeconds * options.levels : kDefaultHeadlessSeconds);
        if (!options.screenshot.empty()) seconds = options.screenshotAt;
        frames = static_cast<std::int64_t>(std::llround(seconds / kHeadlessFrame));
    }
    // Watching, frames keep to real time, so edits made during the run land in it.
    const auto start = std::chrono::steady_clock::now();
    const auto frameTime = std::chrono::duration<double>(kHeadlessFrame);
    for (std::int64_t i = 0; i < frames && !world.QuitRequested(); ++i) {
        if (options.watch)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            frameTime * static_cast<double>(i)));
        Frame(replay ? ReplayNextFrame().value_or(kHeadlessFrame) : kHeadlessFrame);
        // The bot's run ends once it has seen the scene after its level.
        if (bot && bot->Done()) break;
        // A replay's frames are its own, so the picture asked for at a moment ends it there;
        // without --at it shows where the recording ended.
        if (replay && options.screenshotAtGiven &&
            world.GetClock().Time() + 1e-6 >= options.screenshotAt)
            break;
    }
    engine::Log::Info("headless run ended after {:.2f} s of game time in scene {}",
                      world.GetClock().Time(), world.GetScene().Name());
    // Before the bot's verdict, which stays the run's last line.
    PrintStateHash();
    int code = InterruptedCode();
    if (bot) {
        std::cout << "autoplay: " << bot->Summary() << "\n";
        AutoplayBot::Verdict verdict = bot->Judge(world.GetClock().Time());
        if (code != 0 && !bot->Done()) {
            verdict.line = fmt::format("interrupted by {} before the bot was done",
                                       QuitSignals::Name(QuitSignals::Received()));
        } else {
            code = verdict.exitCode;
        }
        std::cout << "autoplay: " << verdict.line << "\n";
    }
    // An interrupted run never reached the moment its picture was asked for.
    if (code == 0 && !options.screenshot.empty() && !Screenshot(options.screenshot)) code = 1;
    return Finish(code);
}

int GameApp::Impl::RunWindow() {
    engine::ApplyInputHints();
    std::string error;
    engine::render::Renderer* renderer = nullptr;
    if (engine::render::IsDisplayAvailable()) {
        engine::render::WindowOptions windowOptions;
        windowOptions.title = kTitle;
        std::string iconError;
        if (auto icon = engine::render::LoadPng(content->Root() / kIcon, iconError)) {
            windowOptions.icon = std::move(*icon);
        } else {
            engine::Log::Warning("window icon: {}", iconError);
        }
        if (options.size) {
            windowOptions.widthPoints = options.size->first;
            windowOptions.heightPoints = options.size->second;
        }
        window = engine::render::Window::Create(windowOptions, error);
        if (!window) {
            engine::Log::Error("cannot open the game window: {}", error);
            return 1;
        }
        engine::render::RendererOptions rendererOptions;
        rendererOptions.drawing = Drawing();
        windowRenderer =
            engine::render::Renderer::Create(window->Dialect(), rendererOptions, error);
        if (!windowRenderer) {
            engine::Log::Error("cannot draw in the game window: {}", error);
            return 1;
        }
        renderer = windowRenderer.get();
        render = std::make_unique<engine::RenderSystem>(*renderer, window->DrawableSize());
        AddOverlays();
    } else if (!MakeOffscreen(error)) {
        engine::Log::Error("cannot draw offscreen: {}", error);
        return 1;
    }
    render->Attach(world);
    if (std::string audioError; !services->GetAudio().OpenDevice(audioError))
        engine::Log::Warning("no sound: cannot open an audio device: {}", audioError);
    auto updateScreen = [&] {
        if (window) {
            SetScreen(window->DrawableSize(), window->SizeInPoints());
        } else {
            SetScreen(offscreen->Size(), offscreen->Size());
        }
    };
    updateScreen();
    if (!StartFirstScene()) return 1;
    const bool shot = !options.screenshot.empty();
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // A replay shows its frames at the pace they were played.
    double replayDue = 0.0;
    std::optional<engine::FrameRateMeter> meter;
    if (options.fps) meter.emplace();
    Steady::time_point frameStart = Steady::now();
    double frameCpuStart = ProcessCpuSeconds();
    double frameThreadCpuStart = ThreadCpuSeconds();
    auto logReport = [&](const engine::FrameRateReport& report) {
        engine::Log::Info("{} in {}", report.ToString(), world.GetScene().Name());
    };
    // A run shorter than a second still gets its figure.
    auto logRest = [&] {
        if (!meter) return;
        if (const auto report = meter->Flush()) logReport(*report);
    };
    while (!world.QuitRequested()) {
        double waited = 0.0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) world.RequestQuit();
            if (replay) {
                if (event.type == SDL_WINDOWEVENT &&
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    updateScreen();
                continue;  // the recording holds the input; the window's is not the game's
            }
            input.HandleEvent(event);
            if (event.type != SDL_WINDOWEVENT) continue;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateScreen();
                    break;
                default:
                    break;
            }
        }
        float seconds = kHeadlessFrame;
        if (replay) {
            const std::optional<float> next = ReplayNextFrame();
            if (!next) break;
            seconds = *next;
            replayDue += seconds;
            const double played =
                static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            if (replayDue > played) {
                const Steady::time_point sleep = Steady::now();
                SDL_Delay(static_cast<Uint32>((replayDue - played) * 1000.0));
                waited += SecondsSince(sleep);
            }
        } else if (!shot) {
            // A screenshot steps fixed frames, so the picture at --at is the same every run.
            const std::uint64_t now = SDL_GetPerformanceCounter();
            seconds = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
        }
        Frame(seconds);
        if (shot && world.GetClock().Time() + 1e-6 >= options.screenshotAt) {
            logRest();
            const bool ok = Screenshot(options.screenshot);
            return Finish(ok ? 0 : 1);
        }
        const Steady::time_point present = Steady::now();
        if (window) {
            window->Swap();
        } else {
            offscreen->Present();
        }
        const double presented = SecondsSince(present);
        // The pacing's last millisecond spins; that is waiting, not the game thread's work.
        double pacingCpu = 0.0;
        if (window) {
            const Steady::time_point pace = Steady::now();
            const double paceCpu = meter ? ThreadCpuSeconds() : 0.0;
            window->Pace();
            waited += SecondsSince(pace);
            if (meter) pacingCpu = ThreadCpuSeconds() - paceCpu;
        }
        if (meter) {
            const engine::RenderStats& drawn = render->LastStats();
            const double cpu = ProcessCpuSeconds();
            const double threadCpu = ThreadCpuSeconds();
            const Steady::time_point end = Steady::now();
            const engine::FrameTimes times{
                std::chrono::duration<double>(end - frameStart).count(),
                (drawn.recordMicroseconds + drawn.submitMicroseconds) * 1e-6 + presented, waited,
                cpu - frameCpuStart, threadCpu - frameThreadCpuStart - pacingCpu};
            if (const auto report = meter->Add(times)) logReport(*report);
            frameStart = end;
            frameCpuStart = cpu;
            frameThreadCpuStart = threadCpu;
        }
        // In a window too, the bot's run ends once it has seen the scene after its level.
        if (bot && bot->Done()) break;
    }
    logRest();
    return Finish(InterruptedCode());
}

bool GameApp::Impl::WriteAudio() {
    if (options.audioOut.empty()) return true;
    const auto& recorded = services->GetAudio().Recording();
    std::string error;
    if (!engine::audio::WriteWav(options.audioOut, recorded, engine::audio::kSampleRate, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    engine::Log::Info("audio written: {} ({:.2f} s at {} Hz)", options.audioOut,
                      static_cast<double>(recorded.size()) / engine::audio::kSampleRate,
                      engine::audio::kSampleRate);
    return true;
}

}  // namespace app
