#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

/// The root of an interface: its rectangle is the screen, in canvas units scaled from a reference
/// resolution so that layouts made for one phone fit every portrait phone.
class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static constexpr bool kKeepLiveList = true;
    static void Describe(TypeBuilder<Canvas>& t);

    /// The layout's design size in canvas units; usually 1080 x 1920.
    glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the screen's width, 1 with its height, in between a blend (logarithmic).
    float m_MatchWidthOrHeight = 0.5f;
    /// Drawing order among canvases: higher draws on top.
    int m_SortOrder = 0;

    /// Tells the canvas the screen's size in pixels (the presentation layer calls this).
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 ScreenSize() const { return m_ScreenSize; }
    /// Pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's size in canvas units.
    glm::vec2 Size() const;

private:
    glm::vec2 m_ScreenSize{1080.0f, 1920.0f};
};

}  // namespace engine
