#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scenefile/scene_error.h"

namespace engine {

/// Checks scene and prefab files as a load would, without running anything: every error is
/// printed to `out` as `file:line: object path: field: message`. With no files, every scene and
/// prefab under the data folder `root` is checked. Component types come from `registry`.
/// Returns 1 when there is any error, 0 when none.
int RunSceneCheck(const std::vector<std::string>& files, std::ostream& out,
                  const std::filesystem::path& root, const ComponentRegistry& registry);

/// What CheckScene read.
struct CheckedFiles {
    /// Every file the check read or looked for, named under the data folder
    /// ("prefabs/Coin.prefab.json"), the project settings first.
    std::vector<std::string> names;
    /// The text of each scene and prefab file it read, by name: a load built from these builds
    /// exactly what was checked, without reading the disk again.
    std::map<std::string, std::string> texts;
};

/// Checks the scene `name` under the data folder `root` as RunSceneCheck would (its build, then
/// the whole-scene rules) and returns every error; what it read goes to `files` when given.
/// It touches nothing but its own objects and logs nothing, so it may run on a thread of its
/// own while the game runs (the registry is only read).
std::vector<SceneError> CheckScene(std::string_view name, const std::filesystem::path& root,
                                   const ComponentRegistry& registry,
                                   CheckedFiles* files = nullptr);

}  // namespace engine
