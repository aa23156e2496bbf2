#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// Placement of an interface element inside its parent element: anchors (fractions of the
/// parent's rectangle), pivot (fraction of its own), the pivot's offset from the anchors, and the
/// size beyond the anchors' span. Scale and rotation come from the object's transform. Canvas
/// units have their origin at the canvas's lower-left corner, y up.
class RectTransform final : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";
    static void Describe(TypeBuilder<RectTransform>& t);

    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f, 100.0f};

    /// The element's rectangle in its own space (its pivot at the origin), before scale.
    Rect LocalRect() const;
    /// From the element's own space to canvas units, through every parent element.
    glm::mat3 CanvasMatrix() const;
    /// The element's rectangle on the canvas (axis-aligned bounds, scale applied).
    Rect CanvasRect() const;
    /// The pivot's position on the canvas.
    glm::vec2 WorldPosition() const;

private:
    const RectTransform* ParentRect() const;
    glm::vec2 ParentSize() const;
};

}  // namespace engine
