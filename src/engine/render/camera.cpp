/*
 * Holds a camera's pose and projection, and converts between world space, GL matrices and screen
 * pixels. The matrices and the point conversions are computed separately from the same position,
 * rotation, aspect and projection fields, so a change to one path must be matched in the other or
 * drawing and picking drift apart. Both screen conversions share one half-extent calculation, and
 * rays are built on the screen-to-world one.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

void Camera::SetPerspective(float fovYDegrees, float nearPlane, float farPlane) {
    m_Kind = ProjectionKind::Perspective;
    m_FovYDegrees = fovYDegrees;
    m_Near = nearPlane;
    m_Far = farPlane;
}

void Camera::SetOrthographic(float size, float nearPlane, float farPlane) {
    m_Kind = ProjectionKind::Orthographic;
    m_OrthoSize = size;
    m_Near = nearPlane;
    m_Far = farPlane;
}

void Camera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 offset = target - m_Position;
    // A target at the camera's own position gives no direction, so the rotation is left as it was.
    if (glm::dot(offset, offset) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(offset);
    glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along `up`: any right will do, keep the current one.
        right = Right();
    }
    right = glm::normalize(right);
    // Recomputed from forward and right, because the given up need not be perpendicular to the
    // view direction.
    const glm::vec3 trueUp = glm::cross(forward, right);
    m_Rotation = glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

float Camera::AspectFor(glm::vec2 viewportPixels) const {
    if (m_Aspect > 0.0f) return m_Aspect;
    // A set aspect wins; a viewport without height falls back to 1 instead of dividing by zero.
    return viewportPixels.y > 0.0f ? viewportPixels.x / viewportPixels.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::vec3 r = Right();
    const glm::vec3 u = Up();
    const glm::vec3 f = Forward();
    glm::mat4 view(1.0f);
    // Rows are right, up and -forward: GL's view space looks down -z.
    for (int i = 0; i < 3; ++i) {
        // glm indexes column first, so view[i][0] fills row 0.
        view[i][0] = r[i];
        view[i][1] = u[i];
        view[i][2] = -f[i];
    }
    // The translation is the negated position seen along each axis; the third is positive because
    // its row already holds -forward.
    view[3][0] = -glm::dot(r, m_Position);
    view[3][1] = -glm::dot(u, m_Position);
    view[3][2] = glm::dot(f, m_Position);
    return view;
}

glm::mat4 Camera::ProjectionMatrix(glm::vec2 viewportPixels) const {
    const float aspect = AspectFor(viewportPixels);
    if (m_Kind == ProjectionKind::Perspective) {
        return glm::perspective(glm::radians(m_FovYDegrees), aspect, m_Near, m_Far);
    }
    return glm::ortho(-m_OrthoSize * aspect, m_OrthoSize * aspect, -m_OrthoSize, m_OrthoSize,
                      m_Near, m_Far);
}

void Camera::SetNearFade(float start, float end) {
    // Clamping end first, then start against it, keeps 0 <= end <= start, which the fade's
    // division relies on.
    m_FadeEnd = std::max(end, 0.0f);
    m_FadeStart = std::max(start, m_FadeEnd);
}

float Camera::NearFadeAt(float distance) const {
    // This test comes first so that with both limits at 0 a distance of 0 is still opaque. When
    // the limits are equal, the two tests catch each distance and the division is not reached.
    // With start 2 and end 1, distance 1.25 gives 0.25.
    if (distance >= m_FadeStart) return 1.0f;
    if (distance <= m_FadeEnd) return 0.0f;
    return (distance - m_FadeEnd) / (m_FadeStart - m_FadeEnd);
}

glm::vec2 Camera::HalfExtentAt(float distance, glm::vec2 viewportPixels) const {
    // Perspective grows linearly with distance, about 5.77 at 10 units for 60 degrees;
    // orthographic ignores distance.
    const float halfHeight = m_Kind == ProjectionKind::Perspective
                                 ? distance * std::tan(glm::radians(m_FovYDegrees) * 0.5f)
                                 : m_OrthoSize;
    return {halfHeight * AspectFor(viewportPixels), halfHeight};
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 viewportPixels) const {
    const glm::vec3 offset = world - m_Position;
    const float depth = glm::dot(offset, Forward());
    const glm::vec2 half = HalfExtentAt(depth, viewportPixels);
    // Half extents are signed with depth, so a point behind the camera comes out mirrored as a
    // GL projection would put it; callers test z.
    const float nx = half.x != 0.0f ? glm::dot(offset, Right()) / half.x : 0.0f;
    // At zero depth in perspective the extents are zero, and the point lands on the viewport's
    // centre.
    const float ny = half.y != 0.0f ? glm::dot(offset, Up()) / half.y : 0.0f;
    // Maps -1..1 to pixels: with half width 10 and a 200 pixel viewport, 5 units right gives nx
    // 0.5 and x 150.
    return {(nx * 0.5f + 0.5f) * viewportPixels.x, (ny * 0.5f + 0.5f) * viewportPixels.y, depth};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen, glm::vec2 viewportPixels) const {
    const float nx = viewportPixels.x > 0.0f ? screen.x / viewportPixels.x * 2.0f - 1.0f : 0.0f;
    const float ny = viewportPixels.y > 0.0f ? screen.y / viewportPixels.y * 2.0f - 1.0f : 0.0f;
    const glm::vec2 half = HalfExtentAt(screen.z, viewportPixels);
    return m_Position + Right() * (nx * half.x) + Up() * (ny * half.y) + Forward() * screen.z;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewportPixels) const {
    Ray ray;
    ray.origin = ScreenToWorld({screen.x, screen.y, m_Near}, viewportPixels);
    // Perspective rays fan out from the camera position through the near-plane point, so the near
    // distance must not be zero; orthographic rays all run parallel to forward.
    ray.direction =
        m_Kind == ProjectionKind::Perspective ? glm::normalize(ray.origin - m_Position) : Forward();
    return ray;
}

}  // namespace engine::render
