/*
 * Parses the command line, then exits with the parser's code or runs the game.
 */
#include "app/app_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    app::GameApp game(std::move(*options));
    return game.Run();
}
