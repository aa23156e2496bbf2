/*
 * Draws a one or two line notice on a strip along the bottom of the screen. Each frame the text is
 * asked for, split at its first ": " and measured; the front canvas's scale then turns interface
 * units into pixels, and the strip and text size follow from both. Nothing is kept between frames,
 * so a changed notice or screen size takes effect at the next draw.
 */
#include "engine/present/ui/notice_overlay.h"

#include <algorithm>
#include <array>

#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/world/world.h"

namespace engine {

using render::Rect;

namespace {

// In interface units: a phone's 1080 across reads these comfortably, and two lines end 180 units
// above the bottom edge.
constexpr float kMargin = 43.0f;
constexpr float kTextSize = 39.0f;

}  // namespace

// The front canvas is the one with the highest sort order; among equals the first in the list
// stays, as the comparison is strict.
float NoticeOverlay::InterfaceUnit(const World& world, glm::vec2 viewport) {
    const Canvas* front = nullptr;
    for (Component* c : world.LiveList(TypeOf<Canvas>())) {
        const auto* canvas = static_cast<const Canvas*>(c);
        if (!front || canvas->m_SortOrder > front->m_SortOrder) front = canvas;
    }
    if (!front) return std::min(viewport.x, viewport.y) / 1080.0f;
    // The canvas lays out in the screen's pixels; a drawable of another size scales it.
    return front->ScaleFactor() * viewport.y / front->ScreenSize().y;
}

NoticeOverlay::Layout NoticeOverlay::LayoutFor(glm::vec2 viewport, float unit, int lines,
                                               float widestPerTextPixel) {
    const float margin = kMargin * unit;
    float size = kTextSize * unit;
    // As large as reads comfortably, smaller when the longer line would not fit the strip.
    const float room = viewport.x - margin * 4.0f;
    if (widestPerTextPixel * size > room && widestPerTextPixel > 0.0f)
        size = room / widestPerTextPixel;
    Layout layout;
    layout.textSize = size;
    layout.lineHeight = size * 1.3f;
    layout.strip = {margin, margin, viewport.x - margin * 2.0f,
                    layout.lineHeight * static_cast<float>(lines) + size * 0.9f};
    return layout;
}

void NoticeOverlay::DrawOverlay(World& world, render::Renderer& r, glm::ivec2 viewportPixels) {
    // Calling an empty std::function throws, so an unset one counts as an empty notice. The lines
    // below are views into the returned text, which has to stay alive until they are drawn.
    const std::string_view notice = m_Notice ? m_Notice(world) : std::string_view();
    if (notice.empty()) return;

    std::array<std::string_view, 2> lines{notice, {}};
    if (const auto cut = notice.find(": "); cut != std::string_view::npos) {
        // The colon stays on the first line and the space is dropped. When nothing follows it, the
        // second line is empty and the notice counts as one line.
        lines = {notice.substr(0, cut + 1), notice.substr(cut + 2)};
    }
    const int count = lines[1].empty() ? 1 : 2;

    const glm::vec2 screen(viewportPixels);
    const float unit = InterfaceUnit(world, screen);
    // Measured at one fixed size and divided by it, on the footing that width grows in proportion
    // to text size.
    constexpr float kMeasuredAt = 40.0f;
    float widest = 0.0f;
    for (std::string_view line : lines)
        widest = std::max(widest, r.MeasureText(line, kMeasuredAt, render::FontWeight::Regular).x);
    const Layout layout = LayoutFor(screen, unit, count, widest / kMeasuredAt);

    r.DrawRect(layout.strip, render::Color::Hex(0x1B2A4A, 0.8f), layout.textSize * 0.5f);
    render::TextStyle style{.color = render::Color::Hex(0xFFE082)};
    style.weight = render::FontWeight::Regular;
    const glm::vec2 center = layout.strip.Center();
    for (int i = 0; i < count; ++i) {
        // Centres the lines as a block: two sit half a line height above and below the middle, a
        // single one exactly on it.
        const float y = center.y + layout.lineHeight * (static_cast<float>(count - 1) * 0.5f -
                                                        static_cast<float>(i));
        r.DrawText(lines[static_cast<std::size_t>(i)], {center.x, y}, layout.textSize, style);
    }
}

}  // namespace engine
