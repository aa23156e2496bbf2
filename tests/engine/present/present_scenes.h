#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/component_type.h"
#include "engine/scenefile/file_scene_source.h"

namespace engine {
class Scene;
}

namespace present_scenes {

/// Builds a level-sized scene in code: a camera, a sun and `objects` mesh objects in total laid
/// out as a track (platforms, coins, posts, hoops) with runners-sized clusters, for the render
/// tests and the drawing benchmark.
void BuildCrowd(engine::Scene& scene, int objects);

/// The component types the presentation scenes name, with the engine's interface elements.
const engine::ComponentRegistry& Registry();

/// Scene files from the source tree (scenes/, prefabs/, assets/).
std::unique_ptr<engine::FileSceneSource> SourceTreeScenes();

}  // namespace present_scenes
