#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"

namespace engine {

class ProjectSettings;

/// A JSON Schema (draft 2020-12) of scene and prefab files, for a designer's editor to check and
/// complete them by: objects with their placement and children, prefab instances with their
/// overrides, and every component type of `registry` with each field's kind, enum values and
/// references. `settings` (may be null) names the tags and layers an object may take; `prefabs`
/// are offered as examples of a prefab name, never required, so a new prefab needs no new
/// schema. What only a build can see (paths, prefabs that exist, the components' own checks) is
/// left to `hoophop --check-scenes`. Files are JSON with comments; the schema judges them with
/// the comments taken out.
nlohmann::ordered_json SceneFileSchema(const ComponentRegistry& registry,
                                       const ProjectSettings* settings,
                                       const std::vector<std::string>& prefabs);

}  // namespace engine
