#pragma once

#include <filesystem>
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

/// Checks the scene `name` under the data folder `root` as RunSceneCheck would (its build, then
/// the whole-scene rules) and returns every error. Every file the check read or looked for
/// (named under `root`, as "prefabs/Coin.prefab.json") goes to `files` when given.
std::vector<SceneError> CheckScene(std::string_view name, const std::filesystem::path& root,
                                   const ComponentRegistry& registry,
                                   std::vector<std::string>* files = nullptr);

}  // namespace engine
