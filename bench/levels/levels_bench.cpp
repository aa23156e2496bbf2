// What a shipped level costs: building it from its scene and prefab files, and one frame of its
// race (two bouncing runners, their leans, hoops, coins, the camera rig and the interface),
// measured on the level tests' harness so the frames are the ones the tests play.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/scene.h"
#include "level/game_manager.h"
#include "levels/level_run.h"

namespace {

using levels_test::LevelRun;
using levels_test::PlayAndLean;

void BM_LoadLevelFromFiles(benchmark::State& state) {
    const std::string level = "Level" + std::to_string(state.range(0));
    LevelRun run;
    for (auto _ : state) {
        if (!run.Start(level, PlayAndLean(levels_test::kGoodLean))) {
            state.SkipWithError("the level did not load");
            return;
        }
        benchmark::DoNotOptimize(run.World().GetScene().ObjectCount());
    }
    state.counters["objects"] = static_cast<double>(run.World().GetScene().ObjectCount());
}
BENCHMARK(BM_LoadLevelFromFiles)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

/// One 1/60 s frame of the race, from 5 s in (both runners leaning and bouncing) onward; the
/// race restarts whenever it has ended, so every measured frame is a racing one.
void BM_RaceFrame(benchmark::State& state) {
    const std::string level = "Level" + std::to_string(state.range(0));
    LevelRun run;
    auto restart = [&] {
        run.Start(level, PlayAndLean(levels_test::kGoodLean));
        run.Seconds(5.0);
    };
    restart();
    for (auto _ : state) {
        run.Frames(1);
        if (run.Manager()->m_GameState != game::GameState::Started) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// A fixed count of frames (about two races): each restart, paused, loads the level and plays 5 s
// to the racing part, so an open-ended run spends minutes outside what it measures.
BENCHMARK(BM_RaceFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
