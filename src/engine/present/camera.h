#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace engine {

class World;

/// A half-line in world space: `origin` on the near plane, `direction` of unit length.
using Ray = render::Ray;

/// The eye of a scene: a perspective or orthographic view along its object's forward (+z), with
/// +x to the right of the screen and +y up. Conversions use the world's screen size
/// (`World::ScreenSize()`), in pixels with the origin at the lower-left, so they work headless.
class Camera final : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    static constexpr bool kKeepLiveList = true;
    static void Describe(TypeBuilder<Camera>& t);

    /// Vertical opening angle in degrees; usually 60.
    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    /// Half the view's height in world units when orthographic; usually 5.
    float m_OrthographicSize = 5.0f;
    /// Distances in world units from the camera to the nearest and farthest drawn points.
    float m_NearClip = 0.1f;
    float m_FarClip = 500.0f;
    /// Meshes nearer than m_NearFadeStart world units (to their bounds) fade, and are not drawn
    /// from m_NearFadeEnd on, so what the view passes close by does not sweep the screen as a
    /// slab; usually 0 and 0, no fade.
    float m_NearFadeStart = 0.0f;
    float m_NearFadeEnd = 0.0f;

    /// Width over height of the screen.
    float Aspect() const;
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }

    /// (x, y) in screen pixels and z the distance in front of the camera, to a world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPixelsAndDepth) const;
    /// A world point to (x, y) in screen pixels and z its distance in front of the camera along
    /// its forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The ray from the near plane through a screen point in pixels.
    Ray ScreenPointToRay(glm::vec2 screenPixels) const;

    /// The view as the renderer draws it: this object's world position and rotation with the
    /// projection fields (the transform's scale plays no part).
    render::Camera ToRenderCamera() const;
    /// The screen size the conversions use, in pixels.
    glm::vec2 ScreenSize() const;

    /// The first live camera on an object tagged "MainCamera", else the first live camera, in
    /// hierarchy order; null when the scene has none.
    static Camera* Main(const World& world);
};

}  // namespace engine
