/*
 * Asks a callback for this frame's text and, unless it is empty, draws it on a translucent strip
 * near the bottom edge of the screen. The text is split at its first ": ", measured, shrunk if too
 * wide, and drawn after the strip so that it lies on top. No layout is kept between calls, so a
 * new text or screen size takes effect at once.
 */
#include "engine/present/ui/notice_overlay.h"

#include <algorithm>
#include <array>

#include "engine/render/renderer.h"

namespace engine {

using render::Color;
using render::Rect;

void NoticeOverlay::DrawOverlay(World& world, render::Renderer& r, glm::ivec2 viewportPixels) {
    const std::string_view notice = m_Notice ? m_Notice(world) : std::string_view();
    if (notice.empty()) return;

    std::array<std::string_view, 2> lines{notice, {}};
    if (const auto cut = notice.find(": "); cut != std::string_view::npos) {
        // The colon stays and the space goes: "Offline: not saved" becomes "Offline:" and "not
        // saved".
        lines = {notice.substr(0, cut + 1), notice.substr(cut + 2)};
    }

    const glm::vec2 screen(viewportPixels);
    const float unit = std::min(screen.x, screen.y);
    const float margin = unit * 0.04f;
    // As large as reads comfortably, smaller when the longer line would not fit the strip.
    float size = unit * 0.036f;
    float widest = 0.0f;
    for (std::string_view line : lines)
        widest = std::max(widest, r.MeasureText(line, size, render::FontWeight::Regular).x);
    // Each side gives up one margin outside the strip and one inside: a 1000 by 2000 screen has
    // margin 40, so room is 840.
    const float room = screen.x - margin * 4.0f;
    if (widest > room) size *= room / widest;

    const int count = lines[1].empty() ? 1 : 2;
    const float lineHeight = size * 1.3f;
    const Rect strip{margin, margin, screen.x - margin * 2.0f, lineHeight * static_cast<float>(count) + size * 0.9f};
    r.DrawRect(strip, Color::Hex(0x1B2A4A, 0.8f), size * 0.5f);
    render::TextStyle style{.color = Color::Hex(0xFFE082)};
    style.weight = render::FontWeight::Regular;
    const glm::vec2 center = strip.Center();
    // With y growing upward, two lines sit half a line height above and below the centre.
    for (int i = 0; i < count; ++i) {
        const float y =
            center.y + lineHeight * (static_cast<float>(count - 1) * 0.5f - static_cast<float>(i));
        r.DrawText(lines[static_cast<std::size_t>(i)], {center.x, y}, size, style);
    }
}

}  // namespace engine
