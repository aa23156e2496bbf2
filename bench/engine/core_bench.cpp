// Per-frame cost of the engine core: an empty frame, 1,000 idle components, 1,000 components
// with a frame hook, 1,000 running tweens. Each reports heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "support/allocation_counter.h"

namespace {

// Overrides only OnEnable, with an empty body, so its frames show what merely carrying a component
// costs, next to Ticking, which does work in OnUpdate.
class Idle : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Idle";
    void OnEnable() override {}
};

class Ticking : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Ticking";
    float m_Sum = 0;
    void OnUpdate() override { m_Sum += GetWorld().GetClock().DeltaTime(); }
};

template <typename T>
void BuildScene(engine::World& world, int count) {
    // Objects are created without a parent, so they are the scene's roots; BM_RunningTweens relies
    // on this to reach each of them through Roots().
    world.LoadSceneNow("Bench", [count](engine::Scene& s) {
        for (int i = 0; i < count; ++i)
            s.CreateObject("O").AddComponent<T>();
    });
}

void RunFrames(benchmark::State& state, engine::World& world) {
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60.0f);  // warm: starts, list growth
    // Read after the ten warm-up frames so that one-off allocations stay out of the average; 50
    // allocations over 1,000 measured frames would report 0.05.
    const long before = testing_support::g_Allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(testing_support::g_Allocations.load() - before) /
        static_cast<double>(frames);
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    RunFrames(state, world);
}
BENCHMARK(BM_EmptyFrame);

void BM_IdleComponents(benchmark::State& state) {
    engine::World world;
    BuildScene<Idle>(world, static_cast<int>(state.range(0)));
    RunFrames(state, world);
}
BENCHMARK(BM_IdleComponents)->Arg(1000);

void BM_UpdatingComponents(benchmark::State& state) {
    engine::World world;
    BuildScene<Ticking>(world, static_cast<int>(state.range(0)));
    RunFrames(state, world);
}
BENCHMARK(BM_UpdatingComponents)->Arg(1000);

void BM_RunningTweens(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    BuildScene<Idle>(world, count);
    // A duration of 1e6 s is about 60 million frames at 1/60 s, so no tween ends while being
    // measured. The objects carry Idle, so comparing with BM_IdleComponents at the same count
    // isolates the tweens' share.
    for (engine::GameObject* o : world.GetScene().Roots())
        world.GetTweens()
            .Move(o->GetTransform(), {0, 0, 1e6f}, 1e6f)
            .SetEase(engine::Ease::InOutSine);
    RunFrames(state, world);
    // Read after the timed loop: a value below the requested count would mean some tweens had
    // stopped and the timing covers fewer.
    state.counters["tweens"] = static_cast<double>(world.GetTweens().ActiveCount());
}
BENCHMARK(BM_RunningTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
