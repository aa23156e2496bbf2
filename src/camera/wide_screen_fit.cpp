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
        .Validate([](const WideScreenFit& w) {
            std::vector<std::string> problems;
            if (!(w.m_PortraitFieldOfView > 0.0f && w.m_PortraitFieldOfView < 170.0f))
                problems.emplace_back("m_PortraitFieldOfView must lie between 0 and 170 degrees");
            if (!(w.m_MinVerticalFieldOfView > 0.0f && w.m_MinVerticalFieldOfView < 170.0f))
                problems.emplace_back(
                    "m_MinVerticalFieldOfView must lie between 0 and 170 degrees");
            if (!w.GetGameObject().GetComponent<HorizontalCamera>())
                problems.emplace_back("needs a HorizontalCamera on the same object to fit");
            return problems;
        });
}

float WideScreenFit::HorizontalFor(float aspect, float portrait, float minVertical) {
    if (!(aspect > 0.0f)) return portrait;
    const float across =
        glm::degrees(2.0f * std::atan(std::tan(glm::radians(minVertical) * 0.5f) * aspect));
    // Never wider than a view can be drawn.
    return std::min(std::max(portrait, across), 170.0f);
}

void WideScreenFit::OnStart() {
    m_Horizontal = GetComponent<HorizontalCamera>();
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
    if (aspect == m_LastAspect) return;
    m_LastAspect = aspect;
    horizontal->SetFieldOfView(
        HorizontalFor(aspect, m_PortraitFieldOfView, m_MinVerticalFieldOfView));
}

}  // namespace game
