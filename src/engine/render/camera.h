#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::render {

/// A half-line in world space; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class ProjectionKind { Perspective, Orthographic };

/// Camera maths, without GL. The camera looks along its local +z with local +x to the right of
/// the screen and +y up, as the game's world expects (y up, +z down the track); its view matrix
/// therefore mirrors x, and triangles wound counter-clockwise seen from outside appear clockwise.
/// Screen points are pixels with the origin at the lower-left corner of the viewport.
class Camera {
public:
    /// Perspective projection; `fovYDegrees` is the vertical field of view (typically 60).
    void SetPerspective(float fovYDegrees, float nearPlane, float farPlane);
    /// Orthographic projection; `size` is half the vertical extent in world units.
    void SetOrthographic(float size, float nearPlane, float farPlane);
    /// Width over height used for the projection; 0 (the default) follows the viewport's.
    void SetAspect(float aspect) { m_Aspect = aspect; }
    /// Meshes whose bounds come nearer the camera than `start` world units fade, and from `end`
    /// on they are not drawn (their shadows stay): something the view passes close by, a bar
    /// overhead, would otherwise sweep the screen as a shapeless slab for a frame or two. Both 0
    /// (the default) fade nothing; `end` <= `start`.
    void SetNearFade(float start, float end);

    void SetPosition(const glm::vec3& position) { m_Position = position; }
    void SetRotation(const glm::quat& rotation) { m_Rotation = glm::normalize(rotation); }
    /// Turns the camera to look at `target`, keeping `up` as close to screen-up as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    ProjectionKind Kind() const { return m_Kind; }
    float FieldOfView() const { return m_FovYDegrees; }
    float OrthographicSize() const { return m_OrthoSize; }
    float NearPlane() const { return m_Near; }
    float FarPlane() const { return m_Far; }
    float NearFadeStart() const { return m_FadeStart; }
    float NearFadeEnd() const { return m_FadeEnd; }
    /// How opaque to draw a mesh whose bounds' nearest point is `distance` world units away: 1
    /// beyond the near fade, down to 0 at its end.
    float NearFadeAt(float distance) const;
    /// The aspect used for a viewport of this size (the set one, or the viewport's own).
    float AspectFor(glm::vec2 viewportPixels) const;
    const glm::vec3& Position() const { return m_Position; }
    const glm::quat& Rotation() const { return m_Rotation; }
    glm::vec3 Forward() const { return m_Rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Right() const { return m_Rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return m_Rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

    /// World to GL view space (the camera looks down view -z).
    glm::mat4 ViewMatrix() const;
    /// View space to GL clip space for a viewport of the given size in pixels.
    glm::mat4 ProjectionMatrix(glm::vec2 viewportPixels) const;

    /// A world point to the screen: x, y in pixels (lower-left origin), z the distance in world
    /// units in front of the camera along its forward axis (negative behind it).
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewportPixels) const;
    /// The inverse: x, y in pixels and z the distance in front of the camera, to a world point.
    glm::vec3 ScreenToWorld(const glm::vec3& screen, glm::vec2 viewportPixels) const;
    /// The ray from the near plane through a screen point (pixels, lower-left origin).
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewportPixels) const;

private:
    /// Half the view's width and height in world units at `distance` in front of the camera.
    glm::vec2 HalfExtentAt(float distance, glm::vec2 viewportPixels) const;

    ProjectionKind m_Kind = ProjectionKind::Perspective;
    float m_FovYDegrees = 60.0f;
    float m_OrthoSize = 5.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    float m_Aspect = 0.0f;
    float m_FadeStart = 0.0f;
    float m_FadeEnd = 0.0f;
    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::render
