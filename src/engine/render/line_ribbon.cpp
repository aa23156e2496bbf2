/*
 * Drops near-coincident points, then walks the rest once, giving each a left and right edge point
 * square to the eye and joining it to the previous pair.
 */
#include "engine/render/line_ribbon.h"

#include <glm/geometric.hpp>

namespace engine::render {

void AppendLineRibbon(std::span<const glm::vec3> points, float width, Color color,
                      const glm::vec3& eye, std::vector<ColorVertex>& out) {
    // Coincident neighbours could give a zero tangent, which normalising turns into NaN.
    std::vector<glm::vec3> path;
    path.reserve(points.size());
    for (const glm::vec3& p : points) {
        if (path.empty() || glm::distance(path.back(), p) > 1e-6f) path.push_back(p);
    }
    // Checked after the filtering, so points that all coincide also add nothing.
    if (path.size() < 2) return;
    const float half = width * 0.5f;
    glm::vec3 prevLeft{};
    glm::vec3 prevRight{};
    // Used as is only when the first point is already seen end-on.
    glm::vec3 lastSide{1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < path.size(); ++i) {
        // Tangent across the neighbours so joints bend smoothly.
        const glm::vec3 tangent =
            glm::normalize(path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1]);
        // Perpendicular to both the line and the direction to the eye; its length shrinks to zero
        // as the two align.
        glm::vec3 side = glm::cross(tangent, eye - path[i]);
        // Looking straight along the line: keep the previous side rather than collapse.
        side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : lastSide;
        lastSide = side;
        const glm::vec3 left = path[i] - side * half;
        const glm::vec3 right = path[i] + side * half;
        // Two triangles per segment, unindexed: three kept points append 12 vertices. Reusing the
        // previous pair leaves no gap at joints.
        if (i > 0) {
            out.insert(out.end(), {{prevLeft, color},
                                   {prevRight, color},
                                   {right, color},
                                   {prevLeft, color},
                                   {right, color},
                                   {left, color}});
        }
        prevLeft = left;
        prevRight = right;
    }
}

}  // namespace engine::render
