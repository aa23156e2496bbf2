// Loads a shipped level N times the way levels_bench's BM_LoadLevelAfterAnother does, for
// callgrind: only the measured loads and the parse of the level's files run inside the two
// functions below, so collecting those alone gives their instructions exactly, whatever the
// machine's load:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredLoad*'
//       build/release/bench/levels/hoop_load_probe 1 after 20
// and '*MeasuredParse*' for the parse. Arguments: the level's number, how the load finds its
// source ("fresh": a new source, nothing parsed; "after": a new source that has just built the
// next level, so the prefabs are parsed; "again": the source that built this level last), and
// how many loads (default 20).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/text_file.h"
#include "levels/level_run.h"

namespace {

[[gnu::noinline]] bool MeasuredLoad(engine::World& world, const std::string& level) {
    const bool loaded = world.LoadSceneNow(level);
    // Not a tail call: callgrind must see this function return to stop counting.
    asm volatile("" : : "r"(loaded) : "memory");
    return loaded;
}

[[gnu::noinline]] std::size_t MeasuredParse(const std::vector<std::string>& texts) {
    std::size_t problems = 0;
    for (const std::string& text : texts) {
        engine::scenefile::JsonValue root;
        problems += engine::scenefile::ReadJson(text, root).size();
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    const int number = argc > 1 ? std::atoi(argv[1]) : 1;
    const std::string_view mode = argc > 2 ? argv[2] : "after";
    const int count = argc > 3 ? std::atoi(argv[3]) : 20;
    if (mode != "fresh" && mode != "after" && mode != "again") {
        std::fprintf(stderr, "usage: hoop_load_probe LEVEL fresh|after|again [COUNT]\n");
        return 2;
    }
    const std::string level = "Level" + std::to_string(number);
    const std::string before = "Level" + std::to_string(number + 1);
    levels_test::LevelRun run;
    if (!run.World().LoadSceneNow(level)) return 1;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::FileSceneSource> source;
        if (mode != "again") {
            source = std::make_unique<engine::FileSceneSource>(run.Scenes().Root(),
                                                               run.Scenes().Registry());
            run.World().SetSceneSource(source.get());
            if (mode == "after") run.World().LoadSceneNow(before);
        }
        if (!MeasuredLoad(run.World(), level)) return 1;
        run.World().SetSceneSource(&run.Scenes());
        run.World().LoadSceneNow(level);
    }

    std::vector<std::string> texts;
    for (const std::string& file : run.Scenes().LastFiles()) {
        std::string text;
        if (engine::scenefile::ReadTextFile(run.Scenes().Root() / file, text))
            texts.push_back(std::move(text));
    }
    std::size_t problems = 0;
    for (int i = 0; i < count; ++i)
        problems += MeasuredParse(texts);
    std::printf("%s %s: %d loads, %zu files parsed %d times\n", level.c_str(),
                std::string(mode).c_str(), count, texts.size(), count);
    return problems == 0 ? 0 : 1;
}
