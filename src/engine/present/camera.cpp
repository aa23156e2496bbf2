/*
 * Builds a render::Camera from a camera's fields, its object's transform and the world's screen
 * size, and picks the camera a world is seen through. The point and ray conversions all go through
 * ToRenderCamera and build a fresh view on each call, so they follow the current fields and
 * transform with no cached state to refresh. The projection maths stays in render::Camera.
 */
#include "engine/present/camera.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_Orthographic", &Camera::m_Orthographic)
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_NearClip", &Camera::m_NearClip)
        .Field("m_FarClip", &Camera::m_FarClip)
        .Field("m_NearFadeStart", &Camera::m_NearFadeStart)
        .Field("m_NearFadeEnd", &Camera::m_NearFadeEnd)
        .Validate([](const Camera& c) {
            // Each check negates the valid range instead of testing for bad values, so a NaN,
            // which fails every comparison, is reported too. Problems are gathered, so one pass
            // names them all.
            std::vector<std::string> problems;
            if (!(c.m_FieldOfView > 0.0f && c.m_FieldOfView < 180.0f))
                problems.push_back(fmt::format(
                    "m_FieldOfView must be between 0 and 180 degrees, got {}", c.m_FieldOfView));
            if (!(c.m_OrthographicSize > 0.0f))
                problems.push_back(fmt::format("m_OrthographicSize must be above 0, got {}",
                                               c.m_OrthographicSize));
            if (!(c.m_NearClip > 0.0f && c.m_FarClip > c.m_NearClip))
                problems.push_back(
                    fmt::format("the clip distances need 0 < m_NearClip < m_FarClip, got {} and {}",
                                c.m_NearClip, c.m_FarClip));
            // Equal distances pass, so the default 0 and 0 is valid; a start of 2 with an end of 3
            // is reported.
            if (!(c.m_NearFadeEnd >= 0.0f && c.m_NearFadeStart >= c.m_NearFadeEnd))
                problems.push_back(fmt::format(
                    "the near fade needs 0 <= m_NearFadeEnd <= m_NearFadeStart, got {} and {}",
                    c.m_NearFadeEnd, c.m_NearFadeStart));
            return problems;
        });
}

glm::vec2 Camera::ScreenSize() const {
    return GetWorld().ScreenSize();
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    // A 540 x 960 screen gives 0.5625; a zero height gives no finite ratio.
    return size.x / size.y;
}

render::Camera Camera::ToRenderCamera() const {
    render::Camera camera;
    if (m_Orthographic) {
        camera.SetOrthographic(m_OrthographicSize, m_NearClip, m_FarClip);
    } else {
        camera.SetPerspective(m_FieldOfView, m_NearClip, m_FarClip);
    }
    // The fade applies to either projection, so it stays outside the branch.
    camera.SetNearFade(m_NearFadeStart, m_NearFadeEnd);
    const Transform& t = GetTransform();
    camera.SetPosition(t.Position());
    camera.SetRotation(t.Rotation());
    return camera;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPixelsAndDepth) const {
    return ToRenderCamera().ScreenToWorld(screenPixelsAndDepth, ScreenSize());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ToRenderCamera().WorldToScreen(world, ScreenSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPixels) const {
    return ToRenderCamera().ScreenPointToRay(screenPixels, ScreenSize());
}

Camera* Camera::Main(const World& world) {
    // From the world's list of live cameras, not a walk of the scene: game code asks for the
    // main camera every frame, and a scene's size must not show in that.
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Component* c : world.LiveList(TypeOf<Camera>())) {
        auto* camera = static_cast<Camera*>(c);
        const GameObject& object = camera->GetGameObject();
        // The list's own order is not relied on: comparing hierarchy positions makes the earliest
        // object win, whatever order the cameras are listed in.
        if (!first || Scene::HierarchyBefore(object, first->GetGameObject())) first = camera;
        if (object.CompareTag("MainCamera") &&
            (!tagged || Scene::HierarchyBefore(object, tagged->GetGameObject())))
            tagged = camera;
    }
    return tagged ? tagged : first;
}

}  // namespace engine
