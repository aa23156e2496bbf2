// Cost of one frame of input: the events of a frame handled and the snapshot built. Input runs
// every frame before anything else, so it must stay far below a frame's budget.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/input/input_collector.h"
#include "engine/input/scripted_input.h"

namespace {

constexpr glm::vec2 kWindow{540.0f, 960.0f};
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

SDL_Event FingerMotion(SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `fingers` fingers held, each sending two motion events a frame (phones often report at twice
// the display rate).
void BM_FrameWithMovingFingers(benchmark::State& state) {
    const int fingers = int(state.range(0));
    engine::InputCollector collector;
    for (int f = 0; f < fingers; ++f) {
        SDL_Event down = FingerMotion(f + 1, 0.5f, 0.5f);
        down.type = SDL_FINGERDOWN;
        collector.HandleEvent(down);
    }
    collector.EndFrame(kScreen, 2.0f);
    int frame = 0;
    for (auto _ : state) {
        const float phase = float(frame++) * 0.01f;
        for (int f = 0; f < fingers; ++f) {
            collector.HandleEvent(FingerMotion(f + 1, 0.5f + 0.4f * std::sin(phase + f), 0.5f));
            collector.HandleEvent(FingerMotion(f + 1, 0.5f, 0.5f + 0.4f * std::cos(phase + f)));
        }
        benchmark::DoNotOptimize(collector.EndFrame(kScreen, 2.0f).TouchCount());
    }
    state.counters["events/frame"] = 2.0 * fingers;
}
BENCHMARK(BM_FrameWithMovingFingers)->Arg(1)->Arg(2)->Arg(10);

// A scripted level's worth of input played at 60 frames a second: drags, taps and keys.
void BM_ScriptedFrame(benchmark::State& state) {
    engine::ScriptedInput script;
    for (int i = 0; i < 600; ++i) {
        const double t = i * 0.5;
        script.Drag(t, 0, {0.2f, 0.3f}, {0.8f, 0.3f}, 0.3)
            .Tap(t + 0.35, 1, {0.5f, 0.5f}, 0.0)
            .KeyPress(t + 0.4, engine::Key::Left);
    }
    engine::InputCollector collector;
    double now = 0.0;
    for (auto _ : state) {
        script.Advance(now, collector, kWindow);
        benchmark::DoNotOptimize(collector.EndFrame(kScreen, 2.0f).TouchCount());
        now += 1.0 / 60.0;
        if (now > script.Duration()) {
            state.PauseTiming();
            script.Rewind();
            now = 0.0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ScriptedFrame);

}  // namespace

BENCHMARK_MAIN();
