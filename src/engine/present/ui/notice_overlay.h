#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/present/render_overlay.h"
#include "engine/render/rect.h"

namespace engine {

/// A short notice on a dark strip along the bottom of the screen, over the interface: what the
/// player must know that no scene shows, such as progress that will not be saved. A notice with
/// ": " in it is drawn as two lines, broken there. It is sized in the interface's own units (the
/// front canvas's), so it keeps to the same band above the bottom edge on every screen shape; a
/// layout that leaves the bottom 200 units free is never covered by it.
class NoticeOverlay : public RenderOverlay {
public:
    /// Where the strip and its lines go, in viewport pixels (lower-left origin).
    struct Layout {
        render::Rect strip;
        float textSize = 0.0f;    ///< pixels
        float lineHeight = 0.0f;  ///< pixels from one line's middle to the next's
    };

    /// `notice` gives the text to show this frame; empty shows nothing.
    explicit NoticeOverlay(std::function<std::string_view(World&)> notice)
        : m_Notice(std::move(notice)) {}

    /// Viewport pixels to one unit of the interface: the front live canvas's scale, or, with no
    /// canvas, a 1080th of the short side, as a phone's canvas has it.
    static float InterfaceUnit(const World& world, glm::vec2 viewportPixels);
    /// The strip for `lines` lines (1 or 2) whose widest is `widestPerTextPixel` pixels wide for
    /// each pixel of text size; the text shrinks where that would not fit across.
    static Layout LayoutFor(glm::vec2 viewportPixels, float unitPixels, int lines,
                            float widestPerTextPixel);

    void DrawOverlay(World& world, render::Renderer& renderer, glm::ivec2 viewportPixels) override;

private:
    std::function<std::string_view(World&)> m_Notice;
};

}  // namespace engine
