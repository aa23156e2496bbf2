// The browser's driver: the page's animation frames run the game one Step at a time. Nothing
// blocks inside a step, so the page goes on drawing and taking touches between frames.
#include <emscripten.h>

#include <memory>

#include "app/app_options.h"
#include "app/game_app.h"

// The page's side (web/page.js): the first frame is up, the run is over.
EM_JS(void, hoop_page_started, (), {
    if (Module.hoophop) Module.hoophop.started();
});
EM_JS(void, hoop_page_ended, (int code), {
    if (Module.hoophop) Module.hoophop.ended(code);
});

namespace {

/// A headless run draws nothing, so one animation frame steps as many of its frames as fit in
/// this long, and the page still answers between them.
constexpr double kHeadlessMillisecondsPerAnimationFrame = 12.0;

struct Driver {
    std::unique_ptr<app::GameApp> game;
    bool headless = false;
    bool started = false;
};

Driver g_Driver;

void AnimationFrame() {
    Driver& driver = g_Driver;
    const double start = emscripten_get_now();
    do {
        if (!driver.game->Step()) {
            const int code = driver.game->Finish();
            emscripten_cancel_main_loop();
            hoop_page_ended(code);
            return;
        }
    } while (driver.headless &&
             emscripten_get_now() - start < kHeadlessMillisecondsPerAnimationFrame);
    if (!driver.started) {
        driver.started = true;
        hoop_page_started();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) {
        hoop_page_ended(exitCode);
        return exitCode;
    }
    g_Driver.headless = options->headless;
    g_Driver.game = std::make_unique<app::GameApp>(std::move(*options));
    if (const std::optional<int> code = g_Driver.game->Start()) {
        hoop_page_ended(*code);
        return *code;
    }
    // Every animation frame; the game stays alive after main returns.
    emscripten_set_main_loop(AnimationFrame, 0, false);
    return 0;
}
