#pragma once

#include <filesystem>
#include <ostream>

namespace app {

/// Writes the JSON Schema of scene and prefab files to `out`, with the tags, layers and prefab
/// names of the content folder `contentRoot` (its components registered first). A broken
/// `assets/project.json` is reported on standard error and gives 1; otherwise 0.
int PrintSceneSchema(const std::filesystem::path& contentRoot, std::ostream& out);

}  // namespace app
