/*
 * Switches a UI element between two anchor layouts as its canvas crosses an aspect threshold. The
 * rect's own values are stored on creation; enabling and each update then measure the canvas
 * again. The rect is written only when the wide flag flips, not on each update.
 */
#include "ui/wide_screen_placement.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

void WideScreenPlacement::Describe(engine::TypeBuilder<WideScreenPlacement>& t) {
    t.Field("m_MinAspect", &WideScreenPlacement::m_MinAspect)
        .Field("m_AnchorMin", &WideScreenPlacement::m_AnchorMin)
        .Field("m_AnchorMax", &WideScreenPlacement::m_AnchorMax)
        .Field("m_Pivot", &WideScreenPlacement::m_Pivot)
        .Field("m_AnchoredPosition", &WideScreenPlacement::m_AnchoredPosition)
        .Validate([](const WideScreenPlacement& w) {
            std::vector<std::string> problems;
            // Negating the comparison reports NaN too, not just zero and negative values.
            if (!(w.m_MinAspect > 0.0f)) problems.emplace_back("m_MinAspect must be above 0");
            if (!w.GetGameObject().GetComponent<engine::RectTransform>())
                problems.emplace_back("needs a RectTransform on the same object to place");
            if (!w.GetGameObject().GetComponentInParent<engine::Canvas>())
                problems.emplace_back("needs a Canvas on the object or above it");
            return problems;
        });
}

void WideScreenPlacement::OnCreate() {
    // Has to be read before the first Fit, which may overwrite these same four values.
    if (const auto* rect = GetComponent<engine::RectTransform>())
        m_Own = {rect->m_AnchorMin, rect->m_AnchorMax, rect->m_Pivot, rect->m_AnchoredPosition};
}

// Placed before the element's first drawing, which follows its enabling in the same frame.
void WideScreenPlacement::OnEnable() {
    Fit();
}

void WideScreenPlacement::OnUpdate() {
    Fit();
}

void WideScreenPlacement::Fit() {
    const auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    const glm::vec2 size = canvas->Size();
    // Zero height counts as narrow and skips the division. With m_MinAspect 1, 1280 by 720 gives
    // about 1.78 and is wide; 540 by 960 gives about 0.56 and is not.
    const bool wide = size.y > 0.0f && size.x / size.y >= m_MinAspect;
    // m_Wide starts false, so a canvas narrow from the start leaves the rect untouched.
    if (wide == m_Wide) return;
    m_Wide = wide;
    Apply(wide ? Place{m_AnchorMin, m_AnchorMax, m_Pivot, m_AnchoredPosition} : m_Own);
}

void WideScreenPlacement::Apply(const Place& place) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->m_AnchorMin = place.anchorMin;
    rect->m_AnchorMax = place.anchorMax;
    rect->m_Pivot = place.pivot;
    rect->m_AnchoredPosition = place.anchoredPosition;
}

}  // namespace game
