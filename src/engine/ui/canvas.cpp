/*
 * Turns the screen's pixel size into a scale and a size in canvas units, worked out afresh on each
 * call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
        .Field("m_ScreenMatchMode", &Canvas::m_ScreenMatchMode)
        .Field("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight)
        .Field("m_SortOrder", &Canvas::m_SortOrder);
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
    // A zero or negative size is dropped and the last one kept, so the logarithms and divisions
    // below get positive input.
    if (pixels.x > 0 && pixels.y > 0) m_ScreenSize = pixels;
}

float Canvas::ScaleFactor() const {
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1.0f;
    const float w = std::log2(m_ScreenSize.x / m_ReferenceResolution.x);
    const float h = std::log2(m_ScreenSize.y / m_ReferenceResolution.y);
    if (m_ScreenMatchMode == ScreenMatchMode::Shrink) return std::exp2(std::min(w, h));
    if (m_ScreenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::max(w, h));
    const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms balances opposite ratios: 2 and 0.5 at match 0.5 give w = 1, h = -1 and
    // scale 1, not 1.25.
    return std::exp2(w + (h - w) * match);
}

glm::vec2 Canvas::Size() const {
    return m_ScreenSize / ScaleFactor();
}

}  // namespace engine
