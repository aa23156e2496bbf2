// Loading level-sized scenes from files, next to the bare nlohmann parse of the same files.
// The files are generated into a temporary data folder: rows of track segments, each a root
// with six blocks and one three-object hoop prefab instance with an override, every block
// carrying a component with a dozen fields and a reference to its neighbour.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/scene_check.h"
#include "engine/scenefile/text_file.h"
#include "engine/world/world.h"

namespace {

// The lane names in the generated scenes are read back through the table below, so an enumerator
// added here needs a row there before a file can use it.
enum class Lane { Left, Middle, Right };

}  // namespace

// The unnamed namespace is closed around this because a specialization of an engine template
// cannot be declared inside it. It has to come before Block, whose m_Lane field is described by
// type.
template <>
struct engine::EnumNames<Lane> {
    static constexpr std::pair<const char*, Lane> kValues[] = {
        {"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}};
    static const auto& Values() { return kValues; }
};

namespace {

// One field for each kind of value a scene file can hold here: numbers, an enum, a vector, a
// colour, a layer mask, text, a flag, references and a list. That makes a load pay for the
// different conversions, not just for numbers.
class Block : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Block";
    // The strings are the keys that BlockJson, SceneJson and the Hoop prefab write, so a key
    // renamed here has to be renamed there too. The key m_Enabled fills the member m_EnabledFlag.
    static void Describe(engine::TypeBuilder<Block>& t) {
        t.Field("m_Speed", &Block::m_Speed)
            .Field("m_Count", &Block::m_Count)
            .Field("m_Lane", &Block::m_Lane)
            .Field("m_Offset", &Block::m_Offset)
            .Field("m_Tint", &Block::m_Tint)
            .Field("m_Mask", &Block::m_Mask)
            .Field("m_Label", &Block::m_Label)
            .Field("m_Enabled", &Block::m_EnabledFlag)
            .Field("m_Next", &Block::m_Next)
            .Field("m_Hoop", &Block::m_Hoop)
            .Field("m_Scores", &Block::m_Scores);
    }
    float m_Speed = 1.0f;
    int m_Count = 0;
    Lane m_Lane = Lane::Middle;
    glm::vec3 m_Offset{0.0f};
    engine::Color m_Tint{1.0f};
    engine::LayerMask m_Mask;
    std::string m_Label;
    bool m_EnabledFlag = true;
    // Files write it as a path such as "Segment2/Block4" in a scene and "Ring" inside the prefab,
    // or as null.
    engine::Ref<engine::GameObject> m_Next;
    engine::Ref<engine::Transform> m_Hoop;
    std::vector<int> m_Scores;
};

// One segment root, six blocks and the prefab's Hoop, Ring and Net: 1 + 6 + 3 = 10.
// BM_LoadSceneFromFile compares the object count with the requested one, so a change to the
// generated shape must change this number too.
constexpr int kObjectsPerSegment = 10;

// Segment 2, block 5 gives position [2, 0, 29], since 5 - 3 = 2 and 2 * 12 + 5 = 29, a speed of
// 1.5 from 5 % 4, and a reference to "Segment2/Block4".
std::string BlockJson(int segment, int block) {
    // The quotes are part of the value because null must stay bare in JSON. Block 0 has no earlier
    // neighbour, so it gets the null.
    const std::string next =
        block == 0 ? "null" : fmt::format("\"Segment{}/Block{}\"", segment, block - 1);
    // Doubled braces come out of fmt as single ones; the numbered fields let the segment and block
    // be used several times.
    return fmt::format(
        R"({{"name": "Block{1}", "layer": "Ground", "position": [{2}, 0, {3}],
          "components": {{"Block": {{"m_Speed": {4}.5, "m_Count": {1}, "m_Lane": "Right",
            "m_Offset": [0, 1.5, -2], "m_Tint": "#ff8000", "m_Mask": ["Ground", "Runner"],
            "m_Label": "segment {0} block {1}", "m_Enabled": true, "m_Next": {5},
            "m_Hoop": "Segment{0}/Hoop", "m_Scores": [1, 2, 3]}}}}}})",
        segment, block, block - 3, segment * 12 + block, block % 4, next);
}

// Division rounds down: 2000 objects give 200 segments, but 305 would give 300 objects and fail
// the count check. Sizes should be multiples of kObjectsPerSegment.
std::string SceneJson(int objects) {
    // The comment line makes this more than plain JSON, so a parser reading it must be told to
    // accept comments.
    std::string out = "{\n  // generated for the benchmark\n  \"objects\": [\n";
    for (int s = 0; s < objects / kObjectsPerSegment; ++s) {
        // The comma goes before every segment but the first, as JSON allows none after the last.
        if (s) out += ",\n";
        out += fmt::format(R"(    {{"name": "Segment{0}", "position": [0, 0, {1}],
     "components": {{"Block": {{"m_Count": {0}, "m_Hoop": "Segment{0}/Hoop"}}}},
     "children": [)",
                           s, s * 12);
        // A comma after the sixth block is right too, because the prefab instance follows it in
        // the same list.
        for (int b = 0; b < 6; ++b)
            out += BlockJson(s, b) + ",\n";
        out += fmt::format(R"(      {{"prefab": "Hoop", "position": [0, 2, 6],
        "overrides": {{"Ring": {{"components": {{"Block": {{"m_Count": {0}}}}}}}}}}}]}})",
                           s);
    }
    out += "\n  ]\n}\n";
    return out;
}

/// The data folder, made once per run.
const std::filesystem::path& DataRoot() {
    // A static's initializer runs once, so the files are written on the first call and later calls
    // only return the path.
    static const std::filesystem::path root = [] {
        const auto dir = std::filesystem::temp_directory_path() / "hoop_scene_bench";
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        std::filesystem::create_directories(dir / "assets");
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before a benchmark reads it. The layers listed cover the names used by the blocks and
        // the prefab.
        std::ofstream(dir / "assets/project.json")
            << R"({"tags": ["Hoop"], "layers": ["Default", "Ground", "Runner", "Hoop"]})";
        std::ofstream(dir / "prefabs/Hoop.prefab.json") << R"({"name": "Hoop", "tag": "Hoop",
            "layer": "Hoop", "components": {"Block": {"m_Label": "hoop", "m_Next": "Ring"}},
            "children": [{"name": "Ring", "components": {"Block": {"m_Hoop": "."}}},
                         {"name": "Net", "components": {"Block": {"m_Next": "Ring"}}}]})";
        // A size passed to a benchmark below needs its file made here; 14000 is used by the reload
        // benchmark alone.
        for (int n : {300, 2000, 14000})
            std::ofstream(dir / fmt::format("scenes/Level{}.scene.json", n)) << SceneJson(n);
        return dir;
    }();
    return root;
}

engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        r.Add<Block>();
        return r;
    }();
    return registry;
}

// Used after the timed loops, for the size in the bytes counter.
std::string SceneText(int objects) {
    std::string text;
    engine::scenefile::ReadTextFile(DataRoot() / fmt::format("scenes/Level{}.scene.json", objects),
                                    text);
    return text;
}

void BM_LoadSceneFromFile(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    engine::FileSceneSource source(DataRoot(), Registry());
    world.SetSceneSource(&source);
    const std::string name = fmt::format("Level{}", objects);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // A trial load before the timing: once a benchmark is marked as skipped, its loop runs no
    // iterations, so a broken scene yields an error instead of a figure.
    if (!world.LoadSceneNow(name)) state.SkipWithError("the generated scene does not load");
    if (world.GetScene().ObjectCount() != static_cast<std::size_t>(objects))
        state.SkipWithError("the generated scene has the wrong number of objects");
    for (auto _ : state) {
        // Replacing the scene: the previous copy is torn down outside the timing.
        state.PauseTiming();
        // The empty scene is built by a function that adds nothing, so it needs no file of its
        // own.
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        state.ResumeTiming();
        world.LoadSceneNow(name);
    }
    state.counters["objects"] = objects;
}

void BM_ParseNlohmann(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const auto path = DataRoot() / fmt::format("scenes/Level{}.scene.json", objects);
    for (auto _ : state) {
        // Reading the file is inside the timing, as it is in BM_ParseSceneReader, so the two
        // figures compare.
        std::string text;
        engine::scenefile::ReadTextFile(path, text);
        // No callback, exceptions on, comments ignored; without the last argument the generated
        // comment line would make the parse throw.
        auto json = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(json);
    }
    state.counters["bytes"] = static_cast<double>(SceneText(objects).size());
}

void BM_ParseSceneReader(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const auto path = DataRoot() / fmt::format("scenes/Level{}.scene.json", objects);
    for (auto _ : state) {
        std::string text;
        engine::scenefile::ReadTextFile(path, text);
        // Declared inside the loop, so each round starts from an empty value and also pays for
        // destroying the tree.
        engine::scenefile::JsonValue value;
        benchmark::DoNotOptimize(engine::scenefile::ReadJson(text, value));
    }
}

// What a live reload costs the game thread: the check and the load both on it, as it was, against
// the load alone from the texts a check on another thread has read and passed.
void BM_ReloadOnTheGameThread(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool checkedElsewhere = state.range(1) != 0;
    engine::World world;
    engine::FileSceneSource source(DataRoot(), Registry());
    world.SetSceneSource(&source);
    const std::string name = fmt::format("Level{}", objects);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // Filled once, before the timing, and kept alive for the whole loop because the source is lent
    // a pointer to its texts.
    engine::CheckedFiles checked;
    if (!engine::CheckScene(name, DataRoot(), Registry(), &checked).empty())
        state.SkipWithError("the generated scene has errors");
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        state.ResumeTiming();
        if (checkedElsewhere) {
            source.UseTexts(&checked.texts);
            world.LoadSceneNow(name);
            // The loan is ended after every load, so the source holds no pointer to the texts once
            // the loop is done.
            source.UseTexts(nullptr);
        } else {
            benchmark::DoNotOptimize(engine::CheckScene(name, DataRoot(), Registry()));
            world.LoadSceneNow(name);
        }
    }
    state.counters["bytes"] = static_cast<double>(SceneText(objects).size());
}

// The product makes four runs: 2000 and 14000 objects, each with the check on this thread (0) and
// done beforehand (1).
BENCHMARK(BM_ReloadOnTheGameThread)
    ->ArgsProduct({{2000, 14000}, {0, 1}})
    ->ArgNames({"objects", "checked_elsewhere"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneFromFile)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseNlohmann)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSceneReader)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
