/*
 * Works out where an element lies on its canvas by recursing up through the parent elements. Sizes
 * come down from the canvas through ParentSize and LocalRect, and CanvasMatrix chains each
 * element's placement onto its parent's. Nothing is cached, so a changed anchor or parent shows at
 * the next call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta);
}

const RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
    // Only the direct parent counts as an element; failing that the canvas's size is used, and
    // with no canvas zero, which leaves m_SizeDelta alone as the size.
    if (const RectTransform* p = ParentRect()) return p->LocalRect().size;
    if (const Canvas* c = GetGameObject().GetComponentInParent<Canvas>()) return c->Size();
    return glm::vec2(0.0f);
}

Rect RectTransform::LocalRect() const {
    // A canvas's own rectangle is the screen in canvas units, with its origin at the lower-left.
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
        return {glm::vec2(0.0f), canvas->Size()};
    }
    const glm::vec2 parentSize = ParentSize();
    // Anchors 0 and 1 in a parent 1080 wide with a delta of -40 give a width of 1040; equal
    // anchors give just the delta.
    const glm::vec2 size = (m_AnchorMax - m_AnchorMin) * parentSize + m_SizeDelta;
    return {-size * m_Pivot, size};
}

glm::mat3 RectTransform::CanvasMatrix() const {
    if (GetGameObject().GetComponent<Canvas>()) return glm::mat3(1.0f);
    glm::vec2 pivotInParent = m_AnchoredPosition;
    glm::mat3 parentMatrix(1.0f);
    if (const RectTransform* parent = ParentRect()) {
        const Rect pr = parent->LocalRect();
        const glm::vec2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
        // The parent's space has its origin at its pivot, so pr.min is added to measure the anchor
        // from its lower-left corner.
        pivotInParent += pr.min + anchor * pr.size;
        parentMatrix = parent->CanvasMatrix();
    }
    const Transform& t = GetTransform();
    const glm::vec3 s = t.LocalScale();
    const float angle = glm::radians(t.LocalEulerAngles().z);
    const float c = std::cos(angle), sn = std::sin(angle);
    // Columns: x axis, y axis, translation.
    glm::mat3 local(glm::vec3(c * s.x, sn * s.x, 0.0f), glm::vec3(-sn * s.y, c * s.y, 0.0f),
                    glm::vec3(pivotInParent, 1.0f));
    return parentMatrix * local;
}

Rect RectTransform::CanvasRect() const {
    const Rect r = LocalRect();
    const glm::mat3 m = CanvasMatrix();
    // The inverted bounds let the first corner set both; all four are needed because rotation can
    // make any of them the extreme.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 corner :
         {r.min, glm::vec2(r.Max().x, r.min.y), r.Max(), glm::vec2(r.min.x, r.Max().y)}) {
        const glm::vec2 p = glm::vec2(m * glm::vec3(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::WorldPosition() const {
    return glm::vec2(CanvasMatrix() * glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace engine
