#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/render/color.h"

namespace engine::render {

/// A vertex of an unlit coloured triangle list (lines and other effects).
struct ColorVertex {
    glm::vec3 position{0.0f};
    Color color;
};

/// Appends the triangles of a flat band `width` world units wide along `points`, turned to face
/// the camera at `eye` (like a line renderer's line). Fewer than two points add nothing; repeated
/// points are skipped.
void AppendLineRibbon(std::span<const glm::vec3> points, float width, Color color,
                      const glm::vec3& eye, std::vector<ColorVertex>& out);

}  // namespace engine::render
