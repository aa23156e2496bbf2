#pragma once

#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine::render {

/// A soft round shadow lying on a receiver's top: centre (on the top surface), radius in world
/// units and darkness 0..1.
struct ShadowBlob {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    float darkness = 0.0f;
};

/// The world box around `local` moved by `model`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& model);

/// One blob under each caster, on the highest receiver top that lies under the caster's centre
/// and not above its lowest point (so a runner standing on a platform shades that platform, not
/// the one below). Darkness fades to zero at `fadeHeight` over the ground; casters with no
/// ground under them get no blob.
std::vector<ShadowBlob> ComputeBlobShadows(std::span<const Bounds> casters,
                                           std::span<const Bounds> receivers, float strength,
                                           float fadeHeight);

}  // namespace engine::render
