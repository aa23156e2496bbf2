#include "engine/render/level_of_detail.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {

LodView LodView::Of(const Camera& camera, glm::vec2 viewportPixels, float maxPixelError) {
    LodView view;
    view.maxPixelError = maxPixelError;
    if (viewportPixels.y <= 0.0f) return view;
    if (camera.Kind() == ProjectionKind::Orthographic) {
        view.orthographic = true;
        view.pixelsPerUnit = viewportPixels.y / (2.0f * camera.OrthographicSize());
        return view;
    }
    view.tanY = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    view.tanX = view.tanY * camera.AspectFor(viewportPixels);
    view.pixelsPerUnit = viewportPixels.y / (2.0f * view.tanY);
    return view;
}

float LodView::StretchAt(float offAxisX, float offAxisY) const {
    if (orthographic) return 1.0f;
    // A step (dx, dy, dz) at (tx z, ty z, z) moves on screen by f/z (dx - tx dz, dy - ty dz):
    // the longest move a unit step makes is the root of the larger eigenvalue of that map
    // times its transpose, 1 + tx^2 + ty^2. What lies past the view's edges is not seen.
    const float tx = std::min(std::abs(offAxisX), tanX);
    const float ty = std::min(std::abs(offAxisY), tanY);
    return std::sqrt(1.0f + tx * tx + ty * ty);
}

float LargestScale(const glm::mat4& model) {
    // The longest column bounds the largest stretch up to a factor of sqrt 3 for shears, and
    // exactly for the rotations and axis scales scenes are made of.
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

int PickLevel(std::span<const float> errors, float scale, float distance, const LodView& view) {
    if (errors.size() <= 1 || view.maxPixelError <= 0.0f || view.pixelsPerUnit <= 0.0f) return 0;
    float pixelsPerError = scale * view.pixelsPerUnit;
    if (!view.orthographic) {
        if (!(distance > 0.0f)) return 0;
        pixelsPerError /= distance;
    }
    for (size_t level = errors.size() - 1; level > 0; --level) {
        if (errors[level] * pixelsPerError <= view.maxPixelError) return static_cast<int>(level);
    }
    return 0;
}

}  // namespace engine::render
