#include "engine/render/view_frustum.h"

#include <glm/geometric.hpp>

namespace engine::render {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane in world space
    // made of the matrix's last row plus or minus another row.
    const glm::mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        m_Planes[static_cast<size_t>(axis * 2)] = m[3] + m[axis];
        m_Planes[static_cast<size_t>(axis * 2 + 1)] = m[3] - m[axis];
    }
}

bool ViewFrustum::MayShow(const Bounds& box) const {
    for (const glm::vec4& plane : m_Planes) {
        // The box's corner furthest along the plane's normal: if even it is outside, all are.
        const glm::vec3 far{plane.x >= 0.0f ? box.max.x : box.min.x,
                            plane.y >= 0.0f ? box.max.y : box.min.y,
                            plane.z >= 0.0f ? box.max.z : box.min.z};
        if (glm::dot(glm::vec3(plane), far) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine::render
