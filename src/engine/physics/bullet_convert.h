/*
 * Converts vectors and rotations between glm and Bullet component by component, with no change of
 * units or axes.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics {

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(glm::quat q) {
    // Bullet takes w last; glm's constructor below takes it first.
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics
