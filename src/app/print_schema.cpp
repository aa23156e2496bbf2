/*
 * Loads the project settings, gathers the prefab names and writes the schema made from both and
 * the global component registry, touching the output only once the settings have loaded, so a
 * failure leaves it empty.
 */
#include "app/print_schema.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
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
    // PrefabsIn returns a function that lists the names; the second pair of parentheses calls it
    // at once.
    const std::vector<std::string> prefabs = engine::SceneBuilder::PrefabsIn(contentRoot)();
    out << engine::SceneFileSchema(engine::ComponentRegistry::Global(), &settings, prefabs).dump(2)
        << '\n';
    return 0;
}

}  // namespace app
