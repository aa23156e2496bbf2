/*
 * Shows a title and a list of messages in a band across the top of the viewport. Show stores the
 * texts; DrawOverlay wraps them on the first draw and again when the viewport width changes,
 * keeping the pieces in m_Wrapped. Wrap breaks at spaces and uses FittingPrefix for words wider
 * than a line. Setting m_WrappedWidth to 0 is what marks the stored pieces as out of date.
 */
#include "engine/present/ui/message_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace engine {
namespace {

using render::Color;

/// The length of the longest start of `word` (whole UTF-8 characters, at least one) that fits.
std::size_t FittingPrefix(std::string_view word, float width,
                          const std::function<float(std::string_view)>& measure) {
    std::size_t fits = 0;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would
        // split it.
        if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) continue;
        // The first character is accepted even when it is too wide. Without that, Wrap would
        // remove nothing from the word and loop forever.
        if (fits > 0 && measure(word.substr(0, end)) > width) break;
        fits = end;
    }
    return fits;
}

}  // namespace

void MessagePanel::Show(std::string title, std::vector<std::string> lines) {
    m_Title = std::move(title);
    m_Lines = std::move(lines);
    // Forces the next draw to wrap the new lines even at an unchanged width.
    m_WrappedWidth = 0;
}

void MessagePanel::Hide() {
    m_Title.clear();
    m_Lines.clear();
    m_Wrapped.clear();
    m_WrappedWidth = 0;
}

// Fills lines greedily. If each character measured 1 and the width were 7, "one two three" would
// give "one two" and "three", and "abcdefghij" would give "abcdefg" and "hij". Runs of spaces
// collapse into one, and empty text gives no pieces.
std::vector<std::string> MessagePanel::Wrap(std::string_view text, float width,
                                            const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> pieces;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        std::string_view word =
            text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        at = space == std::string_view::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        const std::string joined =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) pieces.push_back(std::move(line));
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        line.clear();
        while (measure(word) > width) {
            const std::size_t n = FittingPrefix(word, width, measure);
            pieces.emplace_back(word.substr(0, n));
            word.remove_prefix(n);
        }
        // The tail of a split word stays open, so the next word can join it on the same line.
        line = std::string(word);
    }
    if (!line.empty()) pieces.push_back(std::move(line));
    return pieces;
}

void MessagePanel::DrawOverlay(World&, render::Renderer& r, glm::ivec2 viewportPixels) {
    if (!Showing()) return;
    const float w = static_cast<float>(viewportPixels.x);
    const float h = static_cast<float>(viewportPixels.y);
    const float unit = std::min(w, h);
    const float pad = unit * 0.03f;
    const float titleSize = unit * 0.045f;
    const float size = unit * 0.034f;
    const float lineHeight = size * 1.3f;
    const float indent = size;
    // The indent is taken off for first pieces too, so one width serves every piece of a message.
    const float textWidth = w - pad * 2.0f - indent;

    if (m_WrappedWidth != viewportPixels.x) {
        m_WrappedWidth = viewportPixels.x;
        m_Wrapped.clear();
        const auto measure = [&](std::string_view s) {
            return r.MeasureText(s, size, render::FontWeight::Regular).x;
        };
        for (const std::string& message : m_Lines) {
            // The first piece starts at the margin, the rest are indented under it, so each
            // message reads as one item.
            auto pieces = Wrap(message, textWidth, measure);
            for (std::size_t i = 0; i < pieces.size(); ++i)
                m_Wrapped.push_back((i == 0 ? "" : "\t") + pieces[i]);
        }
    }

    // The upper half at most: the game stays visible below.
    const float room = h * 0.5f - pad * 2.0f - titleSize * 1.4f;
    std::size_t shown =
        std::min(m_Wrapped.size(), static_cast<std::size_t>(std::max(0.0f, room / lineHeight)));
    const bool cut = shown < m_Wrapped.size();
    const float height = pad * 2.0f + titleSize * 1.4f + lineHeight * static_cast<float>(shown);
    r.DrawRect({0.0f, h - height, w, height}, Color::Hex(0x1B2A4A, 0.96f));
    r.DrawRect({0.0f, h - height, w, unit * 0.008f}, Color::Hex(0xFF5A3C));

    const float top = h - pad;
    r.DrawText(m_Title, {pad, top - titleSize * 0.5f}, titleSize,
               {.color = Color::Hex(0xFF8A1E), .align = render::TextAlign::Left});
    render::TextStyle style{.color = Color::Hex(0xFFFFFF)};
    style.weight = render::FontWeight::Regular;
    style.align = render::TextAlign::Left;
    float y = top - titleSize * 1.4f - lineHeight * 0.5f;
    for (std::size_t i = 0; i < shown; ++i, y -= lineHeight) {
        std::string_view piece = m_Wrapped[i];
        float x = pad;
        // The tab is only the mark for an indented piece, set while wrapping; it is removed before
        // drawing.
        if (!piece.empty() && piece.front() == '\t') {
            piece.remove_prefix(1);
            x += indent;
        }
        // When pieces are left over, the last visible row gives way to the notice: with 12 pieces
        // and room for 8, seven are drawn.
        if (cut && i + 1 == shown) {
            style.color = Color::Hex(0x9AA5B1);
            r.DrawText("... more in the engine log", {pad, y}, size, style);
            break;
        }
        r.DrawText(piece, {x, y}, size, style);
    }
}

}  // namespace engine
