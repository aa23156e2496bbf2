/*
 * Shows the game in a window, or draws it offscreen where there is no display, in which case
 * m_Window stays null. A step handles the waiting events, picks a time step, runs one frame and
 * presents it. The time step comes from the recording in a replay, is fixed for a screenshot, and
 * is otherwise measured since the step before. The frame meter's figures for a frame are closed by
 * the next step, or by End, so that they take in the wait between the two.
 */
#include "app/window_session.h"

#include <SDL.h>

#include <chrono>

#include "app/autoplay_bot.h"
#include "app/game_identity.h"
#include "app/game_run.h"
#include "engine/input/fullscreen_toggle.h"
#include "engine/input/sdl_input_hints.h"
#include "engine/log/log.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "services/services.h"

namespace app {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

using Steady = std::chrono::steady_clock;

double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

}  // namespace

WindowSession::WindowSession(GameRun& run) : m_Run(run) {}

WindowSession::~WindowSession() = default;

bool WindowSession::Begin() {
    engine::ApplyInputHints();
    Pictures& pictures = m_Run.GetPictures();
    if (engine::render::IsDisplayAvailable()) {
        if (!OpenWindow()) return false;
    } else if (std::string error; !pictures.DrawOffscreen(error)) {
        engine::Log::Error("cannot draw offscreen: {}", error);
        return false;
    }
    pictures.Render()->Attach(m_Run.Game().World());
    if (std::string audioError; !m_Run.Game().GetServices().GetAudio().OpenDevice(audioError))
        engine::Log::Warning("no sound: cannot open an audio device: {}", audioError);
    UpdateScreen();
    if (!m_Run.StartFirstScene()) return false;
    // The clock starts after the first scene has loaded, or the first measured time step would
    // include the loading time. In a replay this also marks the moment its pace is reckoned from.
    m_Last = SDL_GetPerformanceCounter();
    m_Frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (m_Run.Options().fps) m_Meter.emplace(m_Run.Game().World());
    return true;
}

bool WindowSession::OpenWindow() {
    const AppOptions& options = m_Run.Options();
    engine::render::WindowOptions windowOptions;
    windowOptions.title = kTitle;
    std::string error;
    if (auto icon = engine::render::LoadPng(m_Run.Content().Root() / kIcon, error)) {
        windowOptions.icon = std::move(*icon);
    } else {
        engine::Log::Warning("window icon: {}", error);
    }
    // A screenshot run neither reads nor stores the window's placement, so the picture's size does
    // not depend on how the player left the window. m_Memory stays empty and End has nothing to
    // keep.
    if (options.screenshot.empty()) {
        services::Services& gameServices = m_Run.Game().GetServices();
        m_Memory.emplace(game::SettingsStore(gameServices.DataFolderPath(), gameServices.Writer(),
                                             gameServices.Permit()));
        m_Memory->Apply(options, windowOptions);
    } else if (options.size) {
        windowOptions.widthPoints = options.size->first;
        windowOptions.heightPoints = options.size->second;
    }
    m_Window = engine::render::Window::Create(windowOptions, error);
    if (!m_Window) {
        engine::Log::Error("cannot open the game window: {}", error);
        return false;
    }
    // Notes the placement the window opened with. If the player goes fullscreen before moving or
    // resizing it, this is the one Keep has to store, as Track skips a fullscreen window.
    if (m_Memory) m_Memory->Track(*m_Window);
    m_Renderer =
        engine::render::Renderer::Create(m_Window->Dialect(), m_Run.GetPictures().Drawing(), error);
    if (!m_Renderer) {
        engine::Log::Error("cannot draw in the game window: {}", error);
        return false;
    }
    m_Run.GetPictures().DrawWith(*m_Renderer, m_Window->DrawableSize());
    return true;
}

void WindowSession::UpdateScreen() {
    if (m_Window) {
        m_Run.SetScreen(m_Window->DrawableSize(), m_Window->SizeInPoints());
    } else {
        // Offscreen, one point is one pixel. A window can differ: on a high-density display,
        // 400x800 points may be 800x1600 pixels.
        const glm::ivec2 size = m_Run.GetPictures().Offscreen()->Size();
        m_Run.SetScreen(size, size);
    }
}

bool WindowSession::Step() {
    // Closes the frame of the step before, now that WaitForNextFrame has added its waiting time.
    // The flag is then cleared, so if this step ends the run before presenting, End does not close
    // the same frame twice.
    if (m_Meter && m_Presented) m_Meter->EndFrame(m_Drawing);
    m_Presented = false;
    engine::World& world = m_Run.Game().World();
    // Looked at before the events are polled, so a quit that arrives in this step's events still
    // gets its frame, and the run ends at the next step.
    if (world.QuitRequested()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    const std::optional<float> seconds = NextSeconds();
    if (!seconds) return false;
    m_Run.Frame(*seconds);
    const AppOptions& options = m_Run.Options();
    // Steps of 1/60 may add up to a hair less than the time asked for. With 1.0 asked and a clock
    // at 0.9999995, the added 1e-6 takes the picture now, not one frame later.
    if (!options.screenshot.empty() && world.GetClock().Time() + 1e-6 >= options.screenshotAt) {
        if (m_Meter) m_Meter->Flush();
        m_ShotCode = m_Run.GetPictures().Screenshot(options.screenshot) ? 0 : 1;
        return false;
    }
    Present();
    // In a window too, the bot's run ends once it has seen the scene after its level.
    return !(m_Run.Bot() && m_Run.Bot()->Done());
}

bool WindowSession::HandleWindowEvent(const SDL_Event& event) {
    if (!m_Window) return false;
    if (engine::IsFullscreenToggle(event)) {
        const bool fullscreen = !m_Window->IsFullscreen();
        if (std::string error; !m_Window->SetFullscreen(fullscreen, error)) {
            engine::Log::Warning("window: cannot {} fullscreen: {}", fullscreen ? "go" : "leave",
                                 error);
        } else {
            engine::Log::Info("window: fullscreen {}", fullscreen ? "on" : "off");
        }
        return true;
    }
    if (m_Memory && event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED ||
         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        m_Memory->Track(*m_Window);
    return false;
}

void WindowSession::HandleEvent(const SDL_Event& event) {
    // Comes before the replay check below, so closing the window ends a replay as well.
    if (event.type == SDL_QUIT) m_Run.Game().World().RequestQuit();
    if (HandleWindowEvent(event)) return;
    RecordAndReplay& tape = m_Run.Tape();
    if (tape.Replaying()) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateScreen();
        return;  // the recording holds the input; the window's is not the game's
    }
    m_Run.Game().Input().HandleEvent(event);
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        // A browser's tab in the background is hidden, as a minimised window is.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            tape.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            tape.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen();
            break;
        default:
            break;
    }
}

std::optional<float> WindowSession::NextSeconds() {
    if (m_Run.Tape().Replaying()) {
        const std::optional<float> seconds = m_Run.Tape().NextFrame();
        if (seconds) m_ReplayPlayed += *seconds;
        return seconds;
    }
    // A screenshot steps fixed frames, so the picture at --at is the same every run.
    if (!m_Run.Options().screenshot.empty()) return kFixedFrame;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The counters are subtracted as integers and divided as doubles, and only the small result
    // becomes a float. A float could not hold a large counter value exactly enough to tell two
    // frames apart.
    const auto seconds = static_cast<float>(static_cast<double>(now - m_Last) / m_Frequency);
    m_Last = now;
    return seconds;
}

void WindowSession::Present() {
    const Steady::time_point present = Steady::now();
    if (m_Window) {
        m_Window->Swap();
    } else {
        m_Run.GetPictures().Offscreen()->Present();
    }
    const engine::RenderStats& drawn = m_Run.GetPictures().Render()->LastStats();
    m_Drawing =
        (drawn.recordMicroseconds + drawn.submitMicroseconds) * 1e-6 + SecondsSince(present);
    m_Presented = true;
}

void WindowSession::WaitForNextFrame() {
    double waited = 0.0;
    // The pacing spins its last fifth of a millisecond; that is waiting, not the game thread's
    // work.
    double pacingCpu = 0.0;
    if (m_Window) {
        const Steady::time_point pace = Steady::now();
        const double paceCpu = m_Meter ? FrameMeter::ThreadCpuSeconds() : 0.0;
        m_Window->Pace();
        waited += SecondsSince(pace);
        if (m_Meter) pacingCpu = FrameMeter::ThreadCpuSeconds() - paceCpu;
    }
    if (const std::optional<float> next = m_Run.Tape().NextSeconds()) {
        // The time since the replay began at which the next frame should start: with 1.00 s played
        // and a next step of 0.02 s, that is 1.02 s. At 1.005 s on the clock, this sleeps 15 ms.
        // Measuring from the start keeps the rounding to whole milliseconds from adding up, and a
        // replay that has fallen behind skips the sleep until it has caught up. m_Last stays at
        // its value from Begin, as a replay's NextSeconds never moves it.
        const double due = m_ReplayPlayed + *next;
        const double played =
            static_cast<double>(SDL_GetPerformanceCounter() - m_Last) / m_Frequency;
        if (due > played) {
            const Steady::time_point sleep = Steady::now();
            SDL_Delay(static_cast<Uint32>((due - played) * 1000.0));
            waited += SecondsSince(sleep);
        }
    }
    if (m_Meter) m_Meter->AddWaiting(waited, pacingCpu);
}

int WindowSession::End() {
    if (m_Memory && m_Window) m_Memory->Keep(*m_Window);
    // A screenshot run ends with the picture's own code, and Step has already flushed the meter
    // for it.
    if (m_ShotCode) return m_Run.End(*m_ShotCode);
    if (m_Meter) {
        // The last frame presented has no later step to close it, as when the bot's run is done.
        if (m_Presented) m_Meter->EndFrame(m_Drawing);
        m_Meter->Flush();
    }
    return m_Run.End(m_Run.InterruptedCode());
}

}  // namespace app
