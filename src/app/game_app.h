#pragma once

#include <memory>

#include "app/app_options.h"

namespace app {

/// One run of the game: the data folder, the services, the world with its systems and scene
/// files, and the loop, headless or in a window.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs to the end; the process's exit code.
    int Run();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace app
