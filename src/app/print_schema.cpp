#include "app/print_schema.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_schema.h"

namespace app {

int PrintSceneSchema(const std::filesystem::path& contentRoot, std::ostream& out) {
    std::vector<engine::SceneError> errors;
    engine::ProjectSettings settings;
    if (!settings.Load(contentRoot / "assets/project.json", "assets/project.json", errors)) {
        for (const engine::SceneError& e : errors)
            std::cerr << "hoophop: " << e.ToString() << '\n';
        return 1;
    }
    constexpr std::string_view kSuffix = ".prefab.json";
    std::vector<std::string> prefabs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "prefabs", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
            prefabs.push_back(name.substr(0, name.size() - kSuffix.size()));
    }
    std::sort(prefabs.begin(), prefabs.end());
    out << engine::SceneFileSchema(engine::ComponentRegistry::Global(), &settings, prefabs).dump(2)
        << '\n';
    return 0;
}

}  // namespace app
