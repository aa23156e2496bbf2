// The interface's per-frame cost: the input stage's layout and pointer routing on a start-menu
// screen, a single hit test on a crowded canvas, and recording the canvases' draws offscreen
// (CPU time of our code; draw calls per frame as a counter).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/present/ui/canvas_renderer.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/present/ui/ui_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/world/world.h"

namespace {

struct MenuWorld {
    engine::World world;
    engine::InputSystem input;
    std::unique_ptr<engine::UiEventSystem> ui;
    ui_test::PressLog* target = nullptr;

    explicit MenuWorld(int rows) {
        world.AddSystem(&input);
        world.SetService(&input);
        ui = std::make_unique<engine::UiEventSystem>(world);
        world.LoadSceneNow("Menu", [&](engine::Scene& scene) {
            target = scene.CreateObject("Menu").AddComponent<ui_test::PressLog>();
            ui_test::BuildMenuScreen(scene, rows, *target);
        });
        world.Frame(1.0f / 60.0f);
    }
};

// Layout of every canvas and the hover hit test, with the pointer resting over a button.
void BM_UiInputStageIdle(benchmark::State& state) {
    MenuWorld menu(static_cast<int>(state.range(0)));
    menu.input.HandleEvent(test_input::MouseMove(540, 960 - 450));
    menu.ui->BeginFrame(menu.world);
    for (auto _ : state) {
        menu.ui->BeginFrame(menu.world);
        benchmark::DoNotOptimize(menu.ui->PointerOverUi());
    }
}
BENCHMARK(BM_UiInputStageIdle)->Arg(6)->Arg(40);

// A tap on the last button every other frame: press, release and click routing included.
void BM_UiInputStageTapping(benchmark::State& state) {
    MenuWorld menu(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        const int y = 960 + static_cast<int>(-450 + 170 * (state.range(0) - 1));
        menu.input.HandleEvent(frame % 2 == 0 ? test_input::MouseDown(540, y)
                                              : test_input::MouseUp(540, y));
        menu.input.BeginFrame(menu.world);
        menu.ui->BeginFrame(menu.world);
        ++frame;
    }
    state.counters["frames"] = frame;
}
BENCHMARK(BM_UiInputStageTapping)->Arg(6);

struct DrawContext {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::string error;
};

DrawContext& Draw() {
    static DrawContext* context = [] {
        auto* c = new DrawContext();
        engine::render::WindowOptions options;
        options.widthPoints = 450;
        options.heightPoints = 800;
        options.hidden = true;
        options.targetFps = 0;
        c->window = engine::render::Window::Create(options, c->error);
        if (c->window)
            c->renderer = engine::render::Renderer::Create(c->window->Dialect(), {}, c->error);
        if (!c->renderer) std::fprintf(stderr, "ui_bench: %s\n", c->error.c_str());
        return c;
    }();
    return *context;
}

// Recording the menu's draws (what CanvasRenderer itself costs), then the renderer's whole
// frame with the UI only, for the draw calls it takes.
void BM_CanvasRendererRecord(benchmark::State& state) {
    DrawContext& draw = Draw();
    if (!draw.renderer) {
        state.SkipWithError(draw.error.c_str());
        return;
    }
    MenuWorld menu(static_cast<int>(state.range(0)));
    const glm::ivec2 viewport = draw.window->DrawableSize();
    menu.world.SetScreenSize(glm::vec2(viewport));
    engine::CanvasRenderer overlay;
    engine::render::Camera camera;
    camera.SetPerspective(60.0f, 0.3f, 100.0f);
    // Warm the text cache so the figures are the steady state of a menu on screen.
    draw.renderer->BeginFrame(camera, viewport);
    overlay.DrawOverlay(menu.world, *draw.renderer, viewport);
    draw.renderer->EndFrame();
    for (auto _ : state) {
        draw.renderer->BeginFrame(camera, viewport);
        overlay.DrawOverlay(menu.world, *draw.renderer, viewport);
        state.PauseTiming();
        draw.renderer->EndFrame();
        state.ResumeTiming();
    }
    const auto& stats = draw.renderer->LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["texts_rasterised"] = stats.textRenders;
}
// A fixed count: only the recording is timed, so left to itself the library would run tens of
// thousands of untimed software-drawn frames (two minutes) to gather half a second of recording.
BENCHMARK(BM_CanvasRendererRecord)->Arg(6)->Arg(40)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
