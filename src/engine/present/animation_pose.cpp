/*
 * Mixes two poses part by part, offsets linearly and rotations by slerp, with the weight held to
 * 0..1, so that 1.3 acts as 1.
 */
#include "engine/present/animation_pose.h"

#include <algorithm>

namespace engine {

void BlendPoses(const Pose& a, const Pose& b, float weight, Pose& out) {
    const std::size_t n = std::min(a.parts.size(), b.parts.size());
    out.parts.resize(n);
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        out.parts[i].offset = glm::mix(a.parts[i].offset, b.parts[i].offset, w);
        out.parts[i].rotation = glm::slerp(a.parts[i].rotation, b.parts[i].rotation, w);
    }
}

}  // namespace engine
