#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class World;
}

namespace game {

/// The pointer seen `depth` world units in front of the main camera, in world space; nothing
/// when the scene has no camera.
std::optional<glm::vec3> PointerWorldPoint(const engine::World& world, float depth);
/// How far in front of the main camera `worldPoint` lies, along its view; nothing without one.
std::optional<float> DepthInFrontOfCamera(const engine::World& world, glm::vec3 worldPoint);

}  // namespace game
