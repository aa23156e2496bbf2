/*
 * Builds one run from its options and carries it through to the exit code. Start answers the runs
 * that only print or check, then prepares the game and begins a window or headless session. Step
 * passes each frame to that session, which calls back into the run for the shared work, as
 * HeadlessSession does with Frame and End. Finish comes last, and only when Start returned no
 * code, since it needs either a session or the code of one that failed to begin.
 */
#include "app/game_run.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/autoplay_bot.h"
#include "app/component_registration.h"
#include "app/headless_session.h"
#include "app/print_schema.h"
#include "app/window_session.h"
#include "engine/audio/wav_file.h"
#include "engine/log/log.h"
#include "engine/render/window.h"
#include "engine/scenefile/scene_check.h"

namespace app {

/// SDL's video subsystem held for a window run.
class VideoSession {
public:
    // With `start` false the && stops before SDL is touched. m_Started holds whether the start
    // succeeded, so the destructor stops only what was started.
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
        // Set before the init below, which reads it; the 1 replaces a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", driver, 1);
        m_Started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }

private:
    bool m_Started;
};

namespace {

// Linux's link to the running binary; an empty path when it cannot be read.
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

}  // namespace

GameRun::GameRun(AppOptions options) : m_Options(std::move(options)) {}

// The scene goes before the systems its components talk to (physics bodies, services).
GameRun::~GameRun() {
    engine::World& world = m_Game.World();
    if (!world.QuitRequested()) world.Quit();
    m_Pictures.Detach();
}

std::optional<int> GameRun::Start() {
    engine::Log::SetConsoleLevel(m_Options.verbose ? engine::LogLevel::Debug
                                                   : engine::LogLevel::Info);
    auto found = FindContent(m_Options.contentDir);
    if (!found.folder) {
        engine::Log::Error("{}", found.error);
        return 1;
    }
    m_Content = std::move(found.folder);
    m_Pictures.SetSpriteFolder(m_Content->Root() / "assets/sprites");
    if (m_Options.printSchema) {
        // The schema and the scene check both work from the registry, so it is filled before
        // either runs.
        RegisterAllComponents();
        return PrintSceneSchema(m_Content->Root(), std::cout);
    }
    if (m_Options.checkScenes) {
        engine::Log::Info("{}", DescribeContent(*m_Content));
        RegisterAllComponents();
        return engine::RunSceneCheck(m_Options.checkFiles, std::cout, m_Content->Root(),
                                     engine::ComponentRegistry::Global());
    }
    // A screenshot without --headless still takes the window session, but may do without a
    // display, so it skips the refusal below and switches driver instead.
    const bool offscreenShot = !m_Options.headless && !m_Options.screenshot.empty();
    // Video stays up for the whole run: SDL picks its driver at the first start, and a later
    // start after a full stop could settle on another one.
    m_Video = std::make_unique<VideoSession>(!m_Options.headless);
    if (!m_Options.headless && !offscreenShot && !engine::render::IsDisplayAvailable()) {
        std::cerr << "hoophop: no display found. Run it with --headless to play without a "
                     "window, for example\n  hoophop --headless --autoplay win --shots shots/\n";
        return 1;
    }
    if (offscreenShot && !engine::render::IsDisplayAvailable()) {
        // A screenshot needs no display: SDL's offscreen driver renders through Mesa alone.
        m_Video->Restart("offscreen");
    }
    if (auto code = StartGame()) return code;
    if (m_Options.headless) {
        m_Session = std::make_unique<HeadlessSession>(*this);
    } else {
        m_Session = std::make_unique<WindowSession>(*this);
    }
    // A failed Begin still returns no exit code: Step then returns false at once and Finish gives
    // the 1, so the run ends with its usual last log line.
    if (!m_Session->Begin()) m_NotBegun = 1;
    return std::nullopt;
}

std::optional<int> GameRun::StartGame() {
    if (int code = m_Game.OpenDataFolder(m_Options, *m_Content); code != 0) return code;
    // Loaded before Build, because whether this is a replay, and of what kind of run, decides the
    // services Build gets. A run recorded in a window gets window services even when replayed with
    // --headless.
    if (int code = m_Tape.Load(); code != 0) return code;
    // A replay presents the services as the recorded run did, whatever it is shown on.
    const bool headlessServices = m_Tape.Replaying() ? !m_Tape.Replay().window : m_Options.headless;
    if (int code = m_Game.Build(m_Options, *m_Content, headlessServices); code != 0) return code;
    if (!StartStateHashes()) return 1;
    StartBot();
    return std::nullopt;
}

bool GameRun::StartStateHashes() {
    // Without a file name the stream stays closed, which is how Frame knows to write no hashes.
    if (m_Options.stateHashesFile.empty()) return true;
    m_StateHashes.open(m_Options.stateHashesFile, std::ios::trunc);
    if (m_StateHashes) return true;
    engine::Log::Error("{}: cannot be written", m_Options.stateHashesFile);
    return false;
}

void GameRun::StartBot() {
    if (m_Options.autoplay.empty()) return;
    // Every value but "win" plays to lose.
    const auto mode =
        m_Options.autoplay == "win" ? AutoplayBot::Mode::Win : AutoplayBot::Mode::Lose;
    m_Bot = std::make_unique<AutoplayBot>(
        m_Game.World(), mode, m_Options.power,
        [this](std::string_view screenName) { m_Pictures.BotShot(screenName); });
    m_Bot->SetLevels(m_Options.levels);
    // The input gets a bare pointer and m_Bot keeps ownership, so the bot must outlive the frames
    // that feed from it.
    m_Game.Input().AddFeeder(m_Bot.get());
}

bool GameRun::Step() {
    return !m_NotBegun && m_Session->Step();
}

void GameRun::WaitForNextFrame() {
    if (!m_NotBegun) m_Session->WaitForNextFrame();
}

int GameRun::Finish() {
    const int code = m_NotBegun ? *m_NotBegun : m_Session->End();
    // Every run, a signalled one too, ends here: the last line of the log says it got this far.
    engine::Log::Info("run ended, exit code {}", code);
    // Comes after the line above, so that line still goes to the log file in use.
    engine::Log::SetFile({});
    return code;
}

// The order matters: the tape and the hash both take the game as this frame left it, and a signal
// is looked at last, so the frame it arrives in is still recorded and hashed whole.
void GameRun::Frame(float seconds) {
    engine::World& world = m_Game.World();
    m_Game.Frame(seconds);
    m_Tape.EndFrame(seconds);
    if (m_StateHashes.is_open()) {
        // Flushed line by line: a killed run keeps every frame it finished.
        m_StateHashes << world.GetClock().FrameCount() - 1 << ' ' << m_Game.StateHash()
                      << std::endl;
    }
    // Once a quit is requested the signal is passed over, so it is logged once.
    if (const int signal = QuitSignals::Received(); signal != 0 && !world.QuitRequested()) {
        engine::Log::Info("{} received: quitting at the end of this frame",
                          QuitSignals::Name(signal));
        world.RequestQuit();
    }
}

void GameRun::SetScreen(glm::ivec2 pixels, glm::ivec2 points) {
    m_Pictures.SetViewport(pixels);
    // What a replayed game lays out against is the recorded screen, whatever it is shown on.
    if (!m_Tape.Replaying()) m_Tape.SetGameScreen({pixels, points});
}

// The screen of a replay and the start of a recording both come before the load, so the scene's
// first layout sees the recorded screen and the tape misses nothing of the load.
bool GameRun::StartFirstScene() {
    const std::string first = m_Options.scene.empty() ? "Startup" : m_Options.scene;
    if (m_Tape.Replaying()) m_Tape.SetGameScreen(m_Tape.Replay().screen);
    if (!m_Options.recordFile.empty() && !m_Tape.StartRecording(first)) return false;
    return m_Game.World().LoadSceneNow(first);
}

int GameRun::InterruptedCode() const {
    // The shell's convention for a run cut short by a signal.
    const int signal = QuitSignals::Received();
    // Ctrl+C sends SIGINT, signal 2, and gives 130; SIGTERM, 15, gives 143.
    return signal != 0 ? 128 + signal : 0;
}

void GameRun::PrintStateHash() {
    std::cout << "state hash: " << m_Game.StateHash() << "\n";
    m_HashPrinted = true;
}

// The hash is printed before the world quits, so it describes the game as last played.
// HeadlessSession prints it earlier, ahead of the bot's verdict, and m_HashPrinted keeps it from
// appearing twice.
int GameRun::End(int code) {
    m_Tape.LogReplayEnd();
    if (!m_HashPrinted) PrintStateHash();
    m_StateHashes.close();
    m_Tape.StopRecording();
    m_Game.World().Quit();
    // WriteAudio stands first in the condition so that the sound is written whatever the code. A
    // failure turns 0 into 1 but leaves another code, such as 130, as it was.
    if (!WriteAudio() && code == 0) code = 1;
    return code;
}

bool GameRun::WriteAudio() {
    // No file asked for counts as success, so End keeps its code.
    if (m_Options.audioOut.empty()) return true;
    const auto& recorded = m_Game.GetServices().GetAudio().Recording();
    std::string error;
    if (!engine::audio::WriteWav(m_Options.audioOut, recorded, engine::audio::kSampleRate, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    // Length is entries over rate: twice kSampleRate entries log as 2.00 s. The cast keeps the
    // fraction.
    engine::Log::Info("audio written: {} ({:.2f} s at {} Hz)", m_Options.audioOut,
                      static_cast<double>(recorded.size()) / engine::audio::kSampleRate,
                      engine::audio::kSampleRate);
    return true;
}

}  // namespace app
