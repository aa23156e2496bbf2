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
    const float tanY = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const float tanX = tanY * camera.AspectFor(viewportPixels);
    // A small step at the view's corner, at a given distance along the view, covers
    // 1 + tan^2 of the corner's angle more pixels than on the axis.
    view.pixelsPerUnit = viewportPixels.y / (2.0f * tanY) * (1.0f + tanX * tanX + tanY * tanY);
    return view;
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
