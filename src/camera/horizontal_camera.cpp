/*
 * Converts a fixed horizontal field of view and half-width into the vertical values a camera
 * takes. Enabling, the setters and the per-frame check all lead to AdjustCamera, which records the
 * aspect it was given. OnUpdate compares the current aspect with that record and refits only when
 * they differ.
 */
#include "camera/horizontal_camera.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/present/camera.h"
#include "engine/scene/game_object.h"

namespace game {

void HorizontalCamera::Describe(engine::TypeBuilder<HorizontalCamera>& t) {
    t.Field("m_fieldOfView", &HorizontalCamera::m_fieldOfView)
        .Field("m_orthographicSize", &HorizontalCamera::m_orthographicSize)
        .Method("RefreshCamera", &HorizontalCamera::RefreshCamera)
        .Validate([](const HorizontalCamera& c) {
            std::vector<std::string> problems;
            if (!c.GetGameObject().GetComponent<engine::Camera>())
                problems.emplace_back("needs a Camera on the same object");
            return problems;
        });
}

void HorizontalCamera::SetFieldOfView(float degrees) {
    if (degrees == m_fieldOfView) return;
    m_fieldOfView = degrees;
    RefreshCamera();
}

void HorizontalCamera::SetOrthographicSize(float size) {
    if (size == m_orthographicSize) return;
    m_orthographicSize = size;
    RefreshCamera();
}

void HorizontalCamera::RefreshCamera() {
    if (!m_camera) m_camera = GetComponent<engine::Camera>();
    if (engine::Camera* camera = m_camera.Get()) AdjustCamera(camera->Aspect());
}

void HorizontalCamera::OnEnable() {
    RefreshCamera();
}

void HorizontalCamera::OnUpdate() {
    // In a scene built in code the camera may be added after this component was enabled.
    if (!m_camera) m_camera = GetComponent<engine::Camera>();
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (aspect != lastAspect) AdjustCamera(aspect);
}

void HorizontalCamera::AdjustCamera(float aspect) {
    // Recorded even when the guard below returns: a repeated zero aspect then causes no new call,
    // while the first real one differs and is fitted.
    lastAspect = aspect;
    // A zero aspect (no screen yet) would make the view infinitely tall; wait for a real one.
    if (!(aspect > 0.0f)) return;
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    const float halfHorizontal = m_fieldOfView * kDegToRad * 0.5f;
    // The tangent of the half angle scales with the view's sides, the angle itself does not: 90
    // degrees across at aspect 2 gives atan(0.5), about 26.6, so 53.1 degrees vertically and not
    // 45.
    const float halfVertical = std::atan(std::tan(halfHorizontal) * (1.0f / aspect));
    // Dereferenced without a check because both callers have already found the camera.
    engine::Camera& camera = *m_camera;
    camera.SetFieldOfView(halfVertical * 2.0f / kDegToRad);
    // A half-width of 5 at aspect 2 gives a vertical half-size of 2.5.
    camera.SetOrthographicSize((1.0f / aspect) * m_orthographicSize);
}

}  // namespace game
