// A level-sized scene (500 objects) drawn offscreen through the render system: the CPU time of
// our own drawing code per frame (walking the scene and recording the draws), the renderer's
// preparation, the whole EndFrame (which, with a software rasteriser, includes part of the
// drawing itself), and the draw calls and batches per frame; and the runner's rig posing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/present/animation_rig.h"
#include "engine/present/animator.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/present_scenes.h"
#include "engine/present/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

namespace {

constexpr glm::ivec2 kView{540, 960};

engine::OffscreenView* View() {
    static std::unique_ptr<engine::OffscreenView> view = [] {
        std::string error;
        auto v = engine::OffscreenView::Create(kView, error);
        if (!v) fprintf(stderr, "no offscreen view: %s\n", error.c_str());
        return v;
    }();
    return view.get();
}

/// Draws frames of `build`'s scene and reports the render system's per-frame figures.
template <typename Build>
void DrawFrames(benchmark::State& state, Build build) {
    engine::OffscreenView* view = View();
    if (!view) {
        state.SkipWithError("no GL context can be made here");
        return;
    }
    engine::World world;
    world.SetScreenSize(glm::vec2(view->Size()));
    engine::RenderSystem system(view->Renderer(), view->Size());
    system.Attach(world);
    build(world);
    world.Frame(1.0f / 60.0f);

    double record = 0, submit = 0, prepare = 0;
    long drawCalls = 0, batches = 0, meshes = 0;
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        const engine::RenderStats& s = system.LastStats();
        record += s.recordMicroseconds;
        submit += s.submitMicroseconds;
        prepare += s.renderer.prepareMicroseconds;
        drawCalls += s.renderer.drawCalls;
        batches += s.renderer.meshBatches;
        meshes += s.meshRenderers;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["our_record_us"] = record / n;
    state.counters["renderer_prepare_us"] = prepare / n;
    state.counters["end_frame_us"] = submit / n;
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["mesh_batches"] = static_cast<double>(batches) / n;
    state.counters["meshes"] = static_cast<double>(meshes) / n;
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
}

void BM_Draw500ObjectLevel(benchmark::State& state) {
    DrawFrames(state, [](engine::World& world) {
        world.LoadSceneNow("Crowd", [](engine::Scene& s) { present_scenes::BuildCrowd(s, 500); });
    });
}
BENCHMARK(BM_Draw500ObjectLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DrawDemoScene(benchmark::State& state) {
    auto source = present_scenes::SourceTreeScenes();
    DrawFrames(state, [&](engine::World& world) {
        world.SetSceneSource(source.get());
        if (!world.LoadSceneNow("Demo")) state.SkipWithError("the demo scene did not load");
    });
}
BENCHMARK(BM_DrawDemoScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The runner's rig, read from prefabs/RunnerRig.prefab.json: every state's formulas evaluated
// for one frame (an animator evaluates one state a frame, two while it cross-fades).
void BM_RunnerRigPoseEveryState(benchmark::State& state) {
    auto source = present_scenes::SourceTreeScenes();
    engine::World world;
    world.SetSceneSource(source.get());
    if (!world.LoadSceneNow("Demo")) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    const engine::GameObject* player = world.GetScene().FindObject("Player");
    const engine::Animator* animator = player ? player->GetComponent<engine::Animator>() : nullptr;
    const engine::AnimationRig* rig = animator ? animator->Rig() : nullptr;
    if (!rig) {
        state.SkipWithError("the demo's player has no usable rig");
        return;
    }
    engine::Pose pose;
    float t = 0.0f;
    for (auto _ : state) {
        for (int s = 0; s < rig->StateCount(); ++s)
            rig->Evaluate(s, t, pose);
        benchmark::DoNotOptimize(pose.parts.data());
        t += 1.0f / 60.0f;
    }
    state.SetItemsProcessed(state.iterations() * rig->StateCount());
    world.LoadSceneNow("Gone", [](engine::Scene&) {});
}
BENCHMARK(BM_RunnerRigPoseEveryState);

}  // namespace

BENCHMARK_MAIN();
