// A level-sized frame (500 meshes, shadows, particles, a line and the menu UI) drawn offscreen.
// Reported separately: recording the draws, submitting them (sorting, batching, uploads, GL
// calls), and the whole frame including the software rasteriser finishing it. CPU times are the
// calling thread's, so the rasteriser's worker threads are not in them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "demo_scene.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

using engine::render::Renderer;
using engine::render::Window;

struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    demo::DemoScene scene;
    glm::ivec2 viewport{0};
};

Context* Shared() {
    static Context* context = [] {
        auto* c = new Context();
        engine::render::WindowOptions options;
        options.widthPoints = 450;
        options.heightPoints = 800;
        options.hidden = true;
        options.targetFps = 0;
        std::string error;
        c->window = Window::Create(options, error);
        if (c->window) c->renderer = Renderer::Create(c->window->Dialect(), {}, error);
        if (!c->renderer) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return c;
        }
        int segments = 0;
        while (demo::DemoMeshCount(segments) < 500)
            ++segments;
        c->scene = demo::MakeDemoScene(segments);
        c->viewport = c->window->DrawableSize();
        // Warm the text cache and the driver's shader variants.
        demo::DrawDemoScene(*c->renderer, c->scene, c->viewport);
        glFinish();
        return c;
    }();
    return context;
}

void ReportStats(benchmark::State& state, const Renderer& renderer) {
    const auto& stats = renderer.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshInstances;
    state.counters["batches"] = stats.meshBatches;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["prepare_us"] = stats.prepareMicroseconds;
}

void BM_RecordFrame(benchmark::State& state) {
    Context* c = Shared();
    if (!c->renderer) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        c->renderer->BeginFrame(c->scene.camera, c->viewport);
        demo::RecordDemoScene(*c->renderer, c->scene, c->viewport);
        state.PauseTiming();
        c->renderer->EndFrame();
        glFinish();
        state.ResumeTiming();
    }
    ReportStats(state, *c->renderer);
}
// A fixed count: the paused rest of each frame (the rasteriser) costs a hundred times the
// measured part, and an open-ended run would go on for many minutes to fill its time.
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_SubmitFrame(benchmark::State& state) {
    Context* c = Shared();
    if (!c->renderer) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        state.PauseTiming();
        c->renderer->BeginFrame(c->scene.camera, c->viewport);
        demo::RecordDemoScene(*c->renderer, c->scene, c->viewport);
        state.ResumeTiming();
        c->renderer->EndFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    ReportStats(state, *c->renderer);
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_WholeFrameWithRasteriser(benchmark::State& state) {
    Context* c = Shared();
    if (!c->renderer) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        demo::DrawDemoScene(*c->renderer, c->scene, c->viewport);
        glFinish();
    }
    ReportStats(state, *c->renderer);
}
BENCHMARK(BM_WholeFrameWithRasteriser)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
