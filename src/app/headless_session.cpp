#include "app/headless_session.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/game_run.h"
#include "app/quit_signals.h"
#include "engine/log/log.h"
#include "engine/present/render_system.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
/// A headless run with no --seconds or --frames stops after this much game time.
constexpr double kDefaultHeadlessSeconds = 60.0;

}  // namespace

HeadlessSession::HeadlessSession(GameRun& run) : m_Run(run) {}

bool HeadlessSession::Begin() {
    const AppOptions& options = m_Run.Options();
    Pictures& pictures = m_Run.GetPictures();
    if (!options.screenshot.empty() || !options.shotsDir.empty()) {
        // The pictures come from frames that are not otherwise drawn, but the bursts in them
        // (confetti, dunks, coin sparkles) live on every frame, so the drawing stage runs
        // from the start without drawing.
        std::string error;
        if (pictures.DrawOffscreen(error)) {
            pictures.Render()->SetDrawEveryFrame(false);
            pictures.Render()->Attach(m_Run.Game().World());
        } else {
            engine::Log::Error("pictures cannot be drawn here: {}", error);
        }
    }
    m_Run.SetScreen(OffscreenScreen(options), OffscreenScreen(options));
    if (!m_Run.StartFirstScene()) return false;
    m_Frames = FrameBudget();
    m_Start = std::chrono::steady_clock::now();
    return true;
}

std::int64_t HeadlessSession::FrameBudget() const {
    const AppOptions& options = m_Run.Options();
    if (m_Run.Tape().Replaying()) {
        const auto frames = static_cast<std::int64_t>(m_Run.Tape().Replay().frames.size());
        return options.frames ? std::min(frames, *options.frames) : frames;
    }
    if (options.frames) return *options.frames;
    double seconds = options.seconds.value_or(
        m_Run.Bot() ? AutoplayBot::kDefaultSeconds * options.levels : kDefaultHeadlessSeconds);
    if (!options.screenshot.empty()) seconds = options.screenshotAt;
    return static_cast<std::int64_t>(std::llround(seconds / kHeadlessFrame));
}

bool HeadlessSession::Step() {
    engine::World& world = m_Run.Game().World();
    if (m_Frame >= m_Frames || world.QuitRequested()) return false;
    RecordAndReplay& tape = m_Run.Tape();
    m_Run.Frame(tape.Replaying() ? tape.NextFrame().value_or(kHeadlessFrame) : kHeadlessFrame);
    ++m_Frame;
    // The bot's run ends once it has seen the scene after its level.
    if (m_Run.Bot() && m_Run.Bot()->Done()) return false;
    // A replay's frames are its own, so the picture asked for at a moment ends it there;
    // without --at it shows where the recording ended.
    const AppOptions& options = m_Run.Options();
    return !(tape.Replaying() && options.screenshotAtGiven &&
             world.GetClock().Time() + 1e-6 >= options.screenshotAt);
}

void HeadlessSession::WaitForNextFrame() {
    if (!m_Run.Options().watch) return;
    const auto frameTime = std::chrono::duration<double>(kHeadlessFrame);
    std::this_thread::sleep_until(m_Start +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      frameTime * static_cast<double>(m_Frame)));
}

int HeadlessSession::End() {
    engine::World& world = m_Run.Game().World();
    engine::Log::Info("headless run ended after {:.2f} s of game time in scene {}",
                      world.GetClock().Time(), world.GetScene().Name());
    // Before the bot's verdict, which stays the run's last line.
    m_Run.PrintStateHash();
    int code = m_Run.InterruptedCode();
    if (AutoplayBot* bot = m_Run.Bot()) {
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
    const AppOptions& options = m_Run.Options();
    if (code == 0 && !options.screenshot.empty() &&
        !m_Run.GetPictures().Screenshot(options.screenshot))
        code = 1;
    return m_Run.End(code);
}

}  // namespace app
