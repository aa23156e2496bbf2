/*
 * Converts between screen and world through the main camera, which is looked up anew on each call.
 */
#include "input/pointer_world_point.h"

#include "engine/input/input_system.h"
#include "engine/present/camera.h"
#include "engine/world/world.h"

namespace game {

std::optional<glm::vec3> PointerWorldPoint(const engine::World& world, float depth) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const glm::vec2 pointer = engine::Input(world).MousePosition();
    // Depth travels as the screen point's z, the same component DepthInFrontOfCamera returns, so a
    // depth measured there can be passed in here.
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
}

std::optional<float> DepthInFrontOfCamera(const engine::World& world, glm::vec3 worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(worldPoint).z;
}

}  // namespace game
