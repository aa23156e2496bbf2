#include "engine/scene/euler.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Applied to a vector right to left: z first, then x, then y. An axis turned by nothing is
    // the identity, whose product changes nothing: most animated parts turn about one axis, and
    // each axis left out saves a sine and a cosine.
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    const auto turn = [&](float angle, glm::vec3 axis) {
        if (angle == 0.0f) return;
        const glm::quat by = glm::angleAxis(angle, axis);
        q = any ? q * by : by;
        any = true;
    };
    turn(r.y, glm::vec3(0, 1, 0));
    turn(r.x, glm::vec3(1, 0, 0));
    turn(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(q);
}

float WrapDegrees360(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // fmod of a tiny negative value plus 360 rounds to exactly 360.
    if (w >= 360.0f) w = 0.0f;
    return w;
}

float DeltaAngle(float from, float to) {
    float d = WrapDegrees360(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // For M = Ry * Rx * Rz: M[row1][col2] = -sin(x), M[0][2] = sin(y)cos(x), M[2][2] =
    // cos(y)cos(x), M[1][0] = cos(x)sin(z), M[1][1] = cos(x)cos(z). glm matrices index
    // [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees360(glm::degrees(x)), WrapDegrees360(glm::degrees(y)),
            WrapDegrees360(glm::degrees(z))};
}

}  // namespace engine
