#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine::physics {

/// Fixed settings of a PhysicsWorld, chosen when it is created.
struct PhysicsSettings {
    /// World units per second squared.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Length of one Step(), seconds (usually 0.02).
    float stepLength = 0.02f;
    /// Bodies a level is expected to hold; sizes the body table and Bullet's pools. The world
    /// still grows past it, only by allocating.
    std::uint32_t bodyCapacity = 512;
};

}  // namespace engine::physics
