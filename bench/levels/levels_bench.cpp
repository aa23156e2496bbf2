// What a shipped level costs: building it from its scene and prefab files, and one frame of its
// race (two bouncing runners, their leans, hoops, coins, the camera rig and the interface),
// measured on the level tests' harness so the frames are the ones the tests play.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/text_file.h"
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

/// The project's own parse of every file a level's build reads (the texts read beforehand): what
/// the loads below are held to.
void BM_ParseLevelFiles(benchmark::State& state) {
    const std::string level = "Level" + std::to_string(state.range(0));
    LevelRun run;
    if (!run.Start(level, PlayAndLean(levels_test::kGoodLean))) {
        state.SkipWithError("the level did not load");
        return;
    }
    std::vector<std::string> texts;
    for (const std::string& file : run.Scenes().LastFiles()) {
        std::string text;
        if (engine::scenefile::ReadTextFile(run.Scenes().Root() / file, text))
            texts.push_back(std::move(text));
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            engine::scenefile::JsonValue root;
            benchmark::DoNotOptimize(engine::scenefile::ReadJson(text, root));
        }
    }
    state.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ParseLevelFiles)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

/// A level loaded the way the game loads one: the level before it was built from the same source
/// (its prefabs parsed then), or nothing was (`range(1)` 0: every file read and parsed afresh).
void BM_LoadLevelAfterAnother(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const std::string level = "Level" + std::to_string(number);
    const std::string before = "Level" + std::to_string(number + 1);
    LevelRun run;
    for (auto _ : state) {
        state.PauseTiming();
        auto source =
            std::make_unique<engine::FileSceneSource>(run.Scenes().Root(), run.Scenes().Registry());
        run.World().SetSceneSource(source.get());
        if (state.range(1) != 0) run.World().LoadSceneNow(before);
        state.ResumeTiming();
        if (!run.World().LoadSceneNow(level)) {
            state.SkipWithError("the level did not load");
            return;
        }
        state.PauseTiming();
        run.World().SetSceneSource(&run.Scenes());
        run.World().LoadSceneNow(level);
        source.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelAfterAnother)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond);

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
