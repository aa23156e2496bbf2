#pragma once

#include <memory>
#include <optional>

#include "app/app_options.h"

namespace app {

class GameRun;

/// One run of the game: the data folder, the services, the world with its systems and scene
/// files, and its frames, headless or in a window. Run drives it on the desktop; a driver of
/// its own (a browser's animation frame) calls Start, then Step each frame until it returns
/// false, then Finish.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs to the end; the process's exit code.
    int Run();

    /// Everything before the first frame; the exit code when the run ends before it.
    std::optional<int> Start();
    /// One frame; false once the run is over. Never blocks.
    bool Step();
    /// Ends the run after its last step; the process's exit code.
    int Finish();

private:
    std::unique_ptr<GameRun> m_Run;
};

}  // namespace app
