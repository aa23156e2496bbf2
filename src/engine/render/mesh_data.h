#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::render {

/// One mesh vertex: position and unit normal in the mesh's own space.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// An axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

/// A triangle list on the CPU, wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// The smallest box holding every vertex (all zero for an empty mesh).
    Bounds ComputeBounds() const;
};

}  // namespace engine::render
