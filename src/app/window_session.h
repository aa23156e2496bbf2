#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/frame_meter.h"
#include "app/session.h"

union SDL_Event;

namespace engine::render {
class Window;
class Renderer;
}  // namespace engine::render

namespace app {

class GameRun;

/// A run in a window, the mouse standing in for the finger: each frame takes the real time
/// since the one before (a replay's recorded steps; a screenshot's fixed ones) and presents
/// its picture. Without a display, for a screenshot, it draws offscreen instead.
class WindowSession : public Session {
public:
    explicit WindowSession(GameRun& run);
    ~WindowSession() override;

    bool Begin() override;
    bool Step() override;
    /// The window's pacing where there is no vsync, and a replay's recorded pace.
    void WaitForNextFrame() override;
    int End() override;

private:
    bool OpenWindow();
    void UpdateScreen();
    void HandleEvent(const SDL_Event& event);
    /// The time step of the frame about to run; none when a replay has no frame left.
    std::optional<float> NextSeconds();
    void Present();

    GameRun& m_Run;
    std::unique_ptr<engine::render::Window> m_Window;
    std::unique_ptr<engine::render::Renderer> m_Renderer;
    std::optional<FrameMeter> m_Meter;
    std::uint64_t m_Last = 0;
    double m_Frequency = 1.0;
    /// A replay shows its frames at the pace they were played: the recorded steps of the
    /// frames it has run, in seconds, so the next is due that much plus its own step after the
    /// session began.
    double m_ReplayPlayed = 0.0;
    /// The last step presented its picture, which took this long to draw.
    bool m_Presented = false;
    double m_Drawing = 0.0;
    /// The exit code of a run that ended on its screenshot.
    std::optional<int> m_ShotCode;
};

}  // namespace app
