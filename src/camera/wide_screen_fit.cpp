/*
 * Sets the camera's horizontal field of view and downward tilt from the screen's aspect. OnStart
 * records the scene's rotation before the first Fit can change it; each update calls Fit again,
 * which does work only when the aspect has changed. The width is settled first because the tilt is
 * computed from it.
 */
#include "camera/wide_screen_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "camera/horizontal_camera.h"
#include "engine/present/camera.h"
#include "engine/scene/game_object.h"

namespace game {

void WideScreenFit::Describe(engine::TypeBuilder<WideScreenFit>& t) {
    t.Field("m_PortraitFieldOfView", &WideScreenFit::m_PortraitFieldOfView)
        .Field("m_MinVerticalFieldOfView", &WideScreenFit::m_MinVerticalFieldOfView)
        .Field("m_MinBelowAxis", &WideScreenFit::m_MinBelowAxis)
        .Validate([](const WideScreenFit& w) {
            std::vector<std::string> problems;
            // Negated ranges also report NaN, which fails every comparison.
            if (!(w.m_PortraitFieldOfView > 0.0f && w.m_PortraitFieldOfView < 170.0f))
                problems.emplace_back("m_PortraitFieldOfView must lie between 0 and 170 degrees");
            if (!(w.m_MinVerticalFieldOfView > 0.0f && w.m_MinVerticalFieldOfView < 170.0f))
                problems.emplace_back(
                    "m_MinVerticalFieldOfView must lie between 0 and 170 degrees");
            if (!(w.m_MinBelowAxis >= 0.0f && w.m_MinBelowAxis < 85.0f))
                problems.emplace_back("m_MinBelowAxis must lie between 0 and 85 degrees");
            if (!w.GetGameObject().GetComponent<HorizontalCamera>())
                problems.emplace_back("needs a HorizontalCamera on the same object to fit");
            return problems;
        });
}

// With minVertical 50, a 2:1 screen needs 2 * atan(tan 25 * 2), about 86 degrees across, which
// beats a portrait 58; at aspect 0.5 it needs only about 26, so 58 stays.
float WideScreenFit::HorizontalFor(float aspect, float portrait, float minVertical) {
    if (!(aspect > 0.0f)) return portrait;
    const float across =
        glm::degrees(2.0f * std::atan(std::tan(glm::radians(minVertical) * 0.5f) * aspect));
    // Never wider than a view can be drawn.
    return std::min(std::max(portrait, across), 170.0f);
}

float WideScreenFit::TiltFor(float aspect, float horizontal, float minBelow) {
    if (!(aspect > 0.0f) || !(minBelow > 0.0f)) return 0.0f;
    // Half the view's height: 86 degrees across at 2:1 gives about 25, so a minBelow of 30 tilts
    // by 5.
    const float halfTall =
        glm::degrees(std::atan(std::tan(glm::radians(horizontal) * 0.5f) / aspect));
    return std::max(minBelow - halfTall, 0.0f);
}

void WideScreenFit::OnStart() {
    m_Horizontal = GetComponent<HorizontalCamera>();
    m_Untilted = GetTransform().LocalRotation();
    Fit();
}

void WideScreenFit::OnUpdate() {
    Fit();
}

void WideScreenFit::Fit() {
    HorizontalCamera* horizontal = m_Horizontal.Get();
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!horizontal || !camera) return;
    const float aspect = camera->Aspect();
    // m_LastAspect starts at -1, so the first real aspect gets through; later field edits wait for
    // an aspect change.
    if (aspect == m_LastAspect) return;
    m_LastAspect = aspect;
    const float across = HorizontalFor(aspect, m_PortraitFieldOfView, m_MinVerticalFieldOfView);
    horizontal->SetFieldOfView(across);
    // A screen that needs no tilt leaves the rotation as the scene set it.
    const float tilt = TiltFor(aspect, across, m_MinBelowAxis);
    if (tilt == m_Tilt) return;
    m_Tilt = tilt;
    // Built from m_Untilted, not the current rotation, so tilts never add up and a return to 0
    // restores the scene's rotation.
    GetTransform().SetLocalRotation(
        m_Untilted * glm::angleAxis(glm::radians(tilt), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace game
