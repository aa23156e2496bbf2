#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>

#include "engine/scene/component.h"

namespace engine {

/// How a canvas turns the screen's size into its scale.
enum class ScreenMatchMode : std::int32_t {
    /// Scale with the width, the height or a blend of the two (m_MatchWidthOrHeight): the layout
    /// keeps its distances from the matched edges, and may run off the others on another shape.
    MatchWidthOrHeight = 0,
    /// Scale by the smaller of the two ratios, so the reference rectangle always fits whole on
    /// screen: on a wide screen the canvas gets wider instead of everything growing off the top.
    Shrink = 1,
    /// Scale by the larger ratio: the reference rectangle covers the screen.
    Expand = 2,
};

/// The root of an interface: its rectangle is the screen, in canvas units scaled from a reference
/// resolution so that layouts made for one phone fit every phone and window shape.
class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static constexpr bool kKeepLiveList = true;
    static void Describe(TypeBuilder<Canvas>& t);

    /// The layout's design size in canvas units; usually 1080 x 1920.
    glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// With MatchWidthOrHeight: 0 scales with the screen's width, 1 with its height, in between
    /// a blend (logarithmic).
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

template <>
struct engine::EnumNames<engine::ScreenMatchMode> {
    static constexpr std::pair<const char*, engine::ScreenMatchMode> kValues[] = {
        {"MatchWidthOrHeight", engine::ScreenMatchMode::MatchWidthOrHeight},
        {"Shrink", engine::ScreenMatchMode::Shrink},
        {"Expand", engine::ScreenMatchMode::Expand},
    };
    static const auto& Values() { return kValues; }
};
