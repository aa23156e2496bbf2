/*
 * Lays out, draws and handles touches on the interstitial card. AdOverlayLayout::For turns a pixel
 * size into rectangles, and both paths build it afresh from the size they are given: Press and
 * Release to find the region under a point, Draw to hand it to DrawAdOverlay. ShowingInterstitial
 * links this code to the ad service and gates State and Release. Touches write m_Pressing and
 * m_ClickedAt, which State turns into the look of the install button.
 */
#include "services/ad_overlay.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace services {

using engine::render::Color;
using engine::render::Rect;

// Margins and the close button scale with the screen's shorter side. A 1000 x 2000 screen gets a
// margin of 50, a card of 900 x 1900 at (50, 50) and a close button of 130 x 130 at (795, 1795).
AdOverlayLayout AdOverlayLayout::For(glm::vec2 screenPixels) {
    const float w = screenPixels.x, h = screenPixels.y;
    const float unit = std::min(w, h);
    const float margin = unit * 0.05f;
    AdOverlayLayout layout;
    layout.screen = {0.0f, 0.0f, w, h};
    const Rect card{margin, margin, w - margin * 2.0f, h - margin * 2.0f};
    layout.card = card;
    // A thumb-sized target, inset from the card's corner so a rounded corner does not clip it.
    const float side = unit * 0.13f;
    const glm::vec2 corner = card.Max() - glm::vec2(margin * 0.5f);
    layout.close = {corner.x - side, corner.y - side, side, side};

    const float u = std::min(card.width, card.height);
    // y grows upwards, so texts are placed by subtracting from the card's top edge.
    const float top = card.Max().y;
    const float inset = u * 0.06f;
    layout.unit = u;
    layout.label = {card.x + inset, top - u * 0.08f};
    // A square card takes this stacked branch too.
    if (card.width <= card.height) {
        const glm::vec2 c = card.Center();
        layout.headline = {c.x, top - card.height * 0.15f};
        layout.pictureArea = {card.x + inset, top - card.height * 0.62f, card.width - inset * 2.0f,
                              card.height * 0.4f};
        layout.tagline = {c.x, top - card.height * 0.7f};
        layout.textWidth = card.width - inset * 2.0f;
        layout.install =
            Rect::Centered({c.x, card.y + card.height * 0.13f}, {card.width * 0.6f, u * 0.16f});
        return layout;
    }
    // Side by side: the picture takes the left, under the "Advertisement" line.
    const float split = card.x + card.width * 0.55f;
    // The width gives up one inset at the card's edge and half an inset before the split; the
    // height leaves 0.14 u at the top, clear of the label placed 0.08 u down.
    layout.pictureArea = {card.x + inset, card.y + inset, split - card.x - inset * 1.5f,
                          card.height - inset - u * 0.14f};
    const float right = (split + card.Max().x) * 0.5f;
    const float column = card.Max().x - split;
    layout.headline = {right, top - card.height * 0.3f};
    layout.tagline = {right, top - card.height * 0.5f};
    layout.textWidth = column * 0.9f;
    layout.install =
        Rect::Centered({right, card.y + card.height * 0.25f}, {column * 0.8f, u * 0.16f});
    return layout;
}

// Tries the full width first and falls back to the full height. In an area of 792 x 760, aspect
// 1.2 gives 792 x 660, while 0.9 would need a height of 880 and so becomes 684 x 760.
Rect AdOverlayLayout::Picture(float aspect) const {
    const Rect& area = pictureArea;
    // Written as a negation so that a NaN aspect is caught along with zero and negative ones; the
    // whole area is then used.
    if (!(aspect > 0.0f) || area.width <= 0.0f || area.height <= 0.0f) return area;
    glm::vec2 size{area.width, area.width / aspect};
    if (size.y > area.height) size = {area.height * aspect, area.height};
    return Rect::Centered(area.Center(), size);
}

AdOverlayLayout::Region AdOverlayLayout::At(glm::vec2 p) const {
    if (close.Contains(p)) return Region::Close;
    if (card.Contains(p)) return Region::Card;
    return Region::Backdrop;
}

services::LocalAdMediation* ShowingInterstitial(const engine::World& world) {
    auto* services = world.GetService<services::Services>();
    services::LocalAdMediation* ads = services ? services->LocalAds() : nullptr;
    return ads && ads->IsInterstitialShowing() ? ads : nullptr;
}

namespace {

/// `size`, or smaller where `text` would run wider than `width` at it.
float Fitting(engine::render::Renderer& r, std::string_view text, float size, float width) {
    const float measured = r.MeasureText(text, size, engine::render::FontWeight::Bold).x;
    // Scales in proportion: text measuring 1000 at size 100 with a width of 800 is drawn at 80.
    // The second test keeps a zero measurement out of the division.
    return measured > width && measured > 0.0f ? size * width / measured : size;
}

void DrawInstallButton(engine::render::Renderer& r, const Rect& button, AdCardState state) {
    // Pressed in: darker and a little smaller under the finger.
    const Rect shown =
        state.pressed
            ? Rect::Centered(button.Center(), glm::vec2(button.width, button.height) * 0.94f)
            : button;
    // Pressed wins over opening for the fill, but the caption below looks at opening alone, so a
    // press soon after a click is dark and still says the store is opening.
    const Color fill = state.pressed   ? Color::Hex(0x229A55)
                       : state.opening ? Color::Hex(0x27B463)
                                       : Color::Hex(0x2ECC71);
    r.DrawRect(shown, fill, shown.height * 0.5f);
    const engine::render::TextStyle text{.color = Color::Hex(0xFFFFFF)};
    if (state.opening) {
        r.DrawText("Opening store\u2026", shown.Center(), shown.height * 0.36f, text);
    } else {
        r.DrawText("PLAY NOW", shown.Center(), shown.height * 0.45f, text);
    }
}

}  // namespace

void DrawAdOverlay(engine::render::Renderer& r, const AdOverlayLayout& layout,
                   const AdCard& content, AdCardState state) {
    const Rect& card = layout.card;
    const float unit = layout.unit;

    r.DrawRect(layout.screen, Color::Hex(0x000000, 0.65f));
    // The shadow is the card's rectangle shifted down by 0.01 unit; it must be drawn before the
    // card, which covers all but its edge.
    r.DrawRect({card.x, card.y - unit * 0.01f, card.width, card.height}, Color::Hex(0x000000, 0.3f),
               unit * 0.06f, unit * 0.03f);
    r.DrawRect(card, Color::Hex(0xFFFFFF), unit * 0.06f);

    // Drawn at its own shape, never stretched to the card's.
    const Rect picture = layout.Picture(content.pictureAspect);
    const float pictureCorner = unit * 0.04f;
    // Calling an empty std::function would throw, hence the test.
    if (content.picture) {
        content.picture(r, picture, pictureCorner);
    } else {
        r.DrawRect(picture, Color::Hex(0xD5DBE1), pictureCorner);
    }

    engine::render::TextStyle label{.color = Color::Hex(0x9AA5B1)};
    label.weight = engine::render::FontWeight::Regular;
    label.align = engine::render::TextAlign::Left;
    r.DrawText("Advertisement", layout.label, unit * 0.045f, label);
    if (!content.headline.empty())
        r.DrawText(content.headline, layout.headline,
                   Fitting(r, content.headline, unit * 0.12f, layout.textWidth),
                   {.color = Color::Hex(0xF57C00)});
    if (!content.tagline.empty())
        r.DrawText(content.tagline, layout.tagline,
                   Fitting(r, content.tagline, unit * 0.07f, layout.textWidth),
                   {.color = Color::Hex(0x1B2A4A)});

    DrawInstallButton(r, layout.install, state);

    const Rect& x = layout.close;
    r.DrawCircle(x.Center(), x.width * 0.42f, Color::Hex(0x1B2A4A, 0.85f));
    r.DrawText("X", x.Center(), x.height * 0.5f, {.color = Color::Hex(0xFFFFFF)});
}

AdCardState AdOverlay::State() const {
    const LocalAdMediation* ads = ShowingInterstitial(*m_World);
    if (!ads) return {};
    // A click at 10.0 counts as opening until 11.5. The initial -kOpeningSeconds makes the
    // difference exactly 1.5 at clock 0, so an unclicked ad does not start out as opening.
    return {.pressed = m_Pressing, .opening = ads->Now() - m_ClickedAt < kOpeningSeconds};
}

void AdOverlay::Press(glm::vec2 at, glm::vec2 screenPixels) {
    m_PressRegion = AdOverlayLayout::For(screenPixels).At(at);
    // The whole card except the close button counts, not just the install button.
    m_Pressing = m_PressRegion == AdOverlayLayout::Region::Card;
}

void AdOverlay::Release(glm::vec2 at, glm::vec2 screenPixels) {
    // Cleared before the early return, so a finger lifted after the ad has gone does not leave the
    // button pressed for the next one.
    m_Pressing = false;
    LocalAdMediation* ads = ShowingInterstitial(*m_World);
    if (!ads) return;
    const auto region = AdOverlayLayout::For(screenPixels).At(at);
    // A finger that slides from the card onto the close button, or the other way, triggers
    // neither.
    if (region != m_PressRegion) return;
    if (region == AdOverlayLayout::Region::Close) {
        // Forgets the last click, so an ad shown soon after this one does not open with its button
        // still saying the store is opening.
        m_ClickedAt = -kOpeningSeconds;
        ads->CloseInterstitial();
    }
    if (region == AdOverlayLayout::Region::Card) {
        m_ClickedAt = ads->Now();
        ads->ClickInterstitial();
    }
}

void AdOverlay::Draw(engine::render::Renderer& renderer, glm::vec2 viewportPixels) {
    DrawAdOverlay(renderer, AdOverlayLayout::For(viewportPixels), m_Card, State());
}

}  // namespace services
