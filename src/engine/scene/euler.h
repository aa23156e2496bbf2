#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The rotation of Euler angles in degrees, applied about z first, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// The Euler angles (z, then x, then y) of a rotation, each in [0, 360): a lean of -10 degrees
/// about x reads back as 350.
glm::vec3 QuatToEuler(const glm::quat& rotation);
/// `degrees` wrapped into [0, 360).
float WrapDegrees360(float degrees);
/// The signed difference `to - from` wrapped into (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace engine
