#include "app/app_options.h"
#include "app/game_app.h"
#include "app/quit_signals.h"

int main(int argc, char** argv) {
    // Before anything else, and for the rest of the process: a signal at any moment of a run
    // goes through the quit.
    const app::QuitSignals signals;
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    app::GameApp game(std::move(*options));
    return game.Run();
}
