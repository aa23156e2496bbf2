#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/present/render_overlay.h"

namespace engine {

/// A short notice on a dark strip along the bottom of the screen, over the interface: what the
/// player must know that no scene shows, such as progress that will not be saved. A notice with
/// ": " in it is drawn as two lines, broken there.
class NoticeOverlay : public RenderOverlay {
public:
    /// `notice` gives the text to show this frame; empty shows nothing.
    explicit NoticeOverlay(std::function<std::string_view(World&)> notice)
        : m_Notice(std::move(notice)) {}

    void DrawOverlay(World& world, render::Renderer& renderer, glm::ivec2 viewportPixels) override;

private:
    std::function<std::string_view(World&)> m_Notice;
};

}  // namespace engine
