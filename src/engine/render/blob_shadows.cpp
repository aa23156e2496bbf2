#include "engine/render/blob_shadows.h"

#include <algorithm>
#include <glm/common.hpp>
#include <optional>

namespace engine::render {

Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
    Bounds world{glm::vec3(model[3]), glm::vec3(model[3])};
    // Arvo's method: each column of the matrix stretches the box along one axis.
    for (int axis = 0; axis < 3; ++axis) {
        for (int row = 0; row < 3; ++row) {
            const float a = model[axis][row] * local.min[axis];
            const float b = model[axis][row] * local.max[axis];
            world.min[row] += std::min(a, b);
            world.max[row] += std::max(a, b);
        }
    }
    return world;
}

std::vector<ShadowBlob> ComputeBlobShadows(std::span<const Bounds> casters,
                                           std::span<const Bounds> receivers, float strength,
                                           float fadeHeight) {
    std::vector<ShadowBlob> blobs;
    blobs.reserve(casters.size());
    for (const Bounds& caster : casters) {
        const glm::vec3 center = (caster.min + caster.max) * 0.5f;
        // A little slack so a caster resting exactly on its ground still finds it.
        const float lowest = caster.min.y + 0.05f * (caster.max.y - caster.min.y) + 1e-3f;
        std::optional<float> ground;
        for (const Bounds& r : receivers) {
            if (center.x < r.min.x || center.x > r.max.x || center.z < r.min.z ||
                center.z > r.max.z || r.max.y > lowest) {
                continue;
            }
            if (!ground || r.max.y > *ground) ground = r.max.y;
        }
        if (!ground) continue;
        const float height = std::max(0.0f, caster.min.y - *ground);
        const float fade = fadeHeight > 0.0f ? 1.0f - std::min(height / fadeHeight, 1.0f) : 1.0f;
        if (fade <= 0.0f) continue;
        const glm::vec3 extent = caster.max - caster.min;
        // High casters throw a smaller, fainter blob, which reads as height on a phone screen.
        const float radius = 0.55f * std::max(extent.x, extent.z) * (0.6f + 0.4f * fade);
        blobs.push_back({{center.x, *ground, center.z}, radius, strength * fade});
    }
    return blobs;
}

}  // namespace engine::render
