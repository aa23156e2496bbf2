#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"

namespace engine {

/// Checks scene and prefab files as a load would, without running anything: every error is
/// printed to `out` as `file:line: object path: field: message`. With no files, every scene and
/// prefab under the data folder `root` is checked. Component types come from `registry`.
/// Returns 1 when there is any error, 0 when none.
int RunSceneCheck(const std::vector<std::string>& files, std::ostream& out,
                  const std::filesystem::path& root, const ComponentRegistry& registry);

}  // namespace engine
