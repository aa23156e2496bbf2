// Reads arbitrary bytes as a scene file and builds it (without running anything): the reader
// and the builder must never crash, and the reader must agree with nlohmann on which plain
// JSON texts are well formed.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/scene.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/world/world.h"

namespace {

class Node : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Node";
    static void Describe(engine::TypeBuilder<Node>& t) {
        t.Field("m_Count", &Node::m_Count)
            .Field("m_Other", &Node::m_Other, true)
            .Field("m_Self", &Node::m_Self)
            .Field("m_List", &Node::m_List)
            .Field("m_Mask", &Node::m_Mask)
            .Validate([](const Node& n) {
                return n.m_Count < 0 ? std::vector<std::string>{"negative"}
                                     : std::vector<std::string>{};
            });
    }
    int m_Count = 0;
    engine::Ref<engine::GameObject> m_Other;
    engine::Ref<Node> m_Self;
    std::vector<engine::Ref<engine::GameObject>> m_List;
    engine::LayerMask m_Mask;
};

struct Setup {
    engine::ComponentRegistry registry;
    engine::ProjectSettings settings;
    engine::World world;
    Setup() {
        engine::RegisterEngineComponents(registry);
        registry.Add<Node>();
        std::vector<engine::SceneError> errors;
        settings.Parse(R"({"tags": ["Player"], "layers": ["Default", "Ground"]})", "p", errors);
    }
};

/// The fuzzer's input is both the scene and the one prefab "P", so prefabs that include
/// themselves and prefab references are reached.
bool ReadFile(const std::string& file, std::string& text, const std::string& input) {
    if (file != "prefabs/P.prefab.json") return false;
    text = input;
    return true;
}

bool OnlyReaderOwnLimits(const std::vector<engine::scenefile::JsonReadError>& errors) {
    for (const auto& e : errors)
        if (e.message.rfind("duplicate key", 0) != 0 && e.message.find("nested deeper") &&
            e.message != "a number is too large")
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string input(reinterpret_cast<const char*>(data), size);

    engine::scenefile::JsonValue value;
    const auto errors = engine::scenefile::ReadJson(input, value);
    // Comments are ours alone, and nlohmann takes a NUL byte for the end of its input.
    if (input.find('/') == std::string::npos && input.find('\0') == std::string::npos) {
        const bool nlohmannAccepts = nlohmann::json::accept(input);
        if (errors.empty() && !nlohmannAccepts) std::abort();
        if (!errors.empty() && nlohmannAccepts && !OnlyReaderOwnLimits(errors)) std::abort();
    }

    const engine::SceneBuilder builder(
        setup.settings, setup.registry,
        [&](const std::string& file, std::string& text) { return ReadFile(file, text, input); });
    std::vector<engine::SceneError> buildErrors;
    {
        engine::Scene scene(setup.world, "Fuzz");
        engine::Transform& container = scene.CreateTemplate("(check)").GetTransform();
        builder.BuildSceneText("scenes/Fuzz.scene.json", input, scene, &container, buildErrors);
    }
    {
        engine::Scene scene(setup.world, "Fuzz");
        engine::Transform& container = scene.CreateTemplate("(check)").GetTransform();
        builder.CheckPrefab("prefabs/P.prefab.json", scene, &container, buildErrors);
    }
    for (const auto& e : buildErrors)
        if (e.file.empty() || e.message.empty()) std::abort();
    return 0;
}
