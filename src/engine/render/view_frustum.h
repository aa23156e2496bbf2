#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh_data.h"

namespace engine::render {

/// The part of the world a view-projection matrix shows, as six planes, for leaving out what
/// cannot be seen before the driver works on it. A box it keeps may still be out of sight (a
/// box near a corner of the frustum); one it leaves out never is.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    /// False only when the whole world box lies outside the view.
    bool MayShow(const Bounds& box) const;

private:
    /// a, b, c, d with a x + b y + c z + d >= 0 inside.
    std::array<glm::vec4, 6> m_Planes;
};

}  // namespace engine::render
