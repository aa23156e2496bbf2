#include "engine/physics/closest_point.h"

#include <algorithm>

namespace engine::physics {
namespace {

glm::vec3 OnBox(glm::vec3 halfExtents, glm::vec3 p) {
    return glm::clamp(p, -halfExtents, halfExtents);
}

glm::vec3 OnSphereAround(glm::vec3 centre, float radius, glm::vec3 p) {
    const glm::vec3 d = p - centre;
    const float length = glm::length(d);
    if (length <= radius) return p;
    return centre + d * (radius / length);
}

glm::vec3 OnCapsule(float radius, float height, glm::vec3 p) {
    // The capsule is the set of points within `radius` of its core segment on the y axis.
    const float halfSegment = std::max(0.0f, height * 0.5f - radius);
    const glm::vec3 onSegment(0.0f, std::clamp(p.y, -halfSegment, halfSegment), 0.0f);
    return OnSphereAround(onSegment, radius, p);
}

}  // namespace

glm::vec3 ClosestPointOnShape(const ShapeDesc& shape, glm::vec3 point) {
    const glm::quat toShape = glm::inverse(shape.localRotation);
    const glm::vec3 local = toShape * (point - shape.localPosition);
    glm::vec3 closest = local;
    switch (shape.kind) {
        case ShapeKind::Box:
            closest = OnBox(shape.halfExtents, local);
            break;
        case ShapeKind::Sphere:
            closest = OnSphereAround(glm::vec3(0.0f), shape.radius, local);
            break;
        case ShapeKind::Capsule:
            closest = OnCapsule(shape.radius, shape.height, local);
            break;
    }
    // Hand back the caller's own point when it is inside, not a rotated round trip of it.
    if (closest == local) return point;
    return shape.localPosition + shape.localRotation * closest;
}

}  // namespace engine::physics
