#pragma once

namespace app {

/// What the game is shown on, a window or nothing (headless), and how its frames are timed.
/// A driver calls Begin once, then Step for each frame until it returns false, then End: the
/// desktop's loop calls WaitForNextFrame between steps; a browser's animation frame paces
/// itself and never does.
class Session {
public:
    virtual ~Session() = default;

    /// Opens what the game is shown on and loads the first scene; false (logged) when the run
    /// cannot start.
    virtual bool Begin() = 0;
    /// One frame, with what the session does around it (its events, presenting the picture);
    /// false once the run is over. Never blocks, waits or sleeps.
    virtual bool Step() = 0;
    /// Blocks until the next frame is due: the window's pacing, a replay's recorded pace, a
    /// watched headless run's real time.
    virtual void WaitForNextFrame() = 0;
    /// After the last step: reports and ends the run; the process's exit code.
    virtual int End() = 0;
};

}  // namespace app
