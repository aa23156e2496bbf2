#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// Gives an interface element a place of its own on a wide screen. A layout made for a portrait
/// phone puts the race's bars across the top middle, over the sky; a landscape view of the same
/// race has the track ahead there, so on a canvas at least m_MinAspect wide (width over height)
/// the element takes the wide anchors, pivot and position instead, and takes back its own when
/// the screen turns narrow again. Sits on the element's object; the size stays the scene's.
class WideScreenPlacement : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WideScreenPlacement";
    static void Describe(engine::TypeBuilder<WideScreenPlacement>& t);

    /// The canvas's width over height from which the wide place holds; 1 is any landscape screen.
    float m_MinAspect = 1.0f;
    glm::vec2 m_AnchorMin{0.0f, 1.0f};
    glm::vec2 m_AnchorMax{0.0f, 1.0f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    /// Canvas units from the anchors, as a RectTransform's.
    glm::vec2 m_AnchoredPosition{0.0f};

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    /// Whether the element is in its wide place now.
    bool Wide() const { return m_Wide; }

private:
    struct Place {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    void Fit();
    void Apply(const Place& place);

    Place m_Own{};
    bool m_Wide = false;
};

}  // namespace game
