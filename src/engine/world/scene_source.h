#pragma once

#include <string_view>

namespace engine {

class Scene;

/// Where scenes come from when loaded by name (scene files, or scenes built in code).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(std::string_view name) const = 0;
    /// Builds `name` into `scene` (which is loading: no hooks run). Returns false, having logged
    /// every error, when the scene cannot be built; the caller then discards it whole.
    virtual bool BuildScene(std::string_view name, Scene& scene) = 0;
};

}  // namespace engine
