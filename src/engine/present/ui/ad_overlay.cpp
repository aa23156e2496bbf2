/*
 * Lays out, hit-tests and draws a full-screen advertisement card. The layout is worked out from
 * the screen size alone, and both the hit test and the drawing read it, so a press matches the
 * picture as long as both get a layout made for the same size. A separate lookup tells whether the
 * local ad service has an interstitial up. Coordinates grow upwards from the lower left, so a
 * rectangle's Max() is its upper right corner.
 */
#include "engine/present/ui/ad_overlay.h"

#include <algorithm>

#include "engine/platform/services.h"
#include "engine/render/renderer.h"

namespace engine {

using render::Color;
using render::Rect;

// On a 1080 x 1920 screen the unit is 1080 and the margin 54, so the card is {54, 54, 972, 1812}.
// Its upper right corner (1026, 1866) moves in by 27 to (999, 1839), which puts the 140.4 wide
// close square at (858.6, 1698.6).
AdOverlayLayout AdOverlayLayout::For(glm::vec2 screenPixels) {
    const float w = screenPixels.x, h = screenPixels.y;
    const float unit = std::min(w, h);
    const float margin = unit * 0.05f;
    AdOverlayLayout layout;
    layout.screen = {0.0f, 0.0f, w, h};
    layout.card = {margin, margin, w - margin * 2.0f, h - margin * 2.0f};
    // A thumb-sized target, inset from the card's corner so a rounded corner does not clip it.
    const float side = unit * 0.13f;
    const glm::vec2 corner = layout.card.Max() - glm::vec2(margin * 0.5f);
    layout.close = {corner.x - side, corner.y - side, side, side};
    return layout;
}

// The close square lies inside the card, so it has to be tested first; the other way round it
// could never be hit.
AdOverlayLayout::Region AdOverlayLayout::At(glm::vec2 p) const {
    if (close.Contains(p)) return Region::Close;
    if (card.Contains(p)) return Region::Card;
    return Region::Backdrop;
}

// Null covers three cases alike: no current services, no local ads among them, and no interstitial
// showing.
platform::LocalAdMediation* ShowingInterstitial() {
    platform::Services* services = platform::Services::Current();
    platform::LocalAdMediation* ads = services ? services->LocalAds() : nullptr;
    return ads && ads->IsInterstitialShowing() ? ads : nullptr;
}

// Later shapes cover earlier ones, so the order of the calls is the stacking order. Sizes are
// fractions of the card, which keeps the composition on any screen shape.
void DrawAdOverlay(render::Renderer& r, const AdOverlayLayout& layout) {
    const Rect& card = layout.card;
    const float unit = std::min(card.width, card.height);
    const glm::vec2 c = card.Center();

    r.DrawRect(layout.screen, Color::Hex(0x000000, 0.65f));
    r.DrawRect({card.x, card.y - unit * 0.01f, card.width, card.height}, Color::Hex(0x000000, 0.3f),
               unit * 0.06f, unit * 0.03f);
    r.DrawRect(card, Color::Hex(0xFFFFFF), unit * 0.06f);

    // The picture: a sunny court with a ball on its way into a hoop, all plain shapes kept
    // inside the picture's frame (the renderer does not clip).
    const float top = card.Max().y;
    // Covers the band from 22% to 62% of the card's height below its top, leaving room for the
    // title above and the slogan below.
    const Rect picture{card.x + unit * 0.06f, top - card.height * 0.62f, card.width - unit * 0.12f,
                       card.height * 0.4f};
    const float pw = picture.width, ph = picture.height;
    r.DrawRect(picture, Color::Hex(0x7FD3FF), unit * 0.04f);
    r.DrawCircle({picture.x + pw * 0.5f, picture.y + ph * 0.82f}, ph * 0.1f, Color::Hex(0xFFD23F));
    const Rect ground{picture.x, picture.y, pw, ph * 0.3f};
    r.DrawRect(ground, Color::Hex(0x43A047), unit * 0.04f);
    r.DrawRect({picture.x, ground.Max().y - ph * 0.08f, pw * 0.6f, ph * 0.16f},
               Color::Hex(0x5BC45B), ph * 0.08f);
    const glm::vec2 rim{picture.x + pw * 0.68f, picture.y + ph * 0.62f};
    // The pole starts slightly inside the ground and ends 0.15 ph above the rim, where the
    // backboard drawn next hides its top.
    r.DrawRect({rim.x + pw * 0.12f, ground.Max().y - ph * 0.05f, pw * 0.025f,
                rim.y - ground.Max().y + ph * 0.2f},
               Color::Hex(0x5D6D7E), pw * 0.01f);
    r.DrawRect({rim.x - pw * 0.02f, rim.y + ph * 0.02f, pw * 0.17f, ph * 0.22f},
               Color::Hex(0xFFFFFF), pw * 0.015f);
    r.DrawRect({rim.x - pw * 0.08f, rim.y, pw * 0.16f, ph * 0.035f}, Color::Hex(0xE53935),
               ph * 0.017f);
    const glm::vec2 ball{picture.x + pw * 0.3f, picture.y + ph * 0.62f};
    const float ballRadius = ph * 0.14f;
    r.DrawCircle(ball, ballRadius, Color::Hex(0xF57C00));
    r.DrawRect(Rect::Centered(ball, {ballRadius * 2.0f, ballRadius * 0.12f}), Color::Hex(0x4E2A04));
    r.DrawRect(Rect::Centered(ball, {ballRadius * 0.12f, ballRadius * 2.0f}), Color::Hex(0x4E2A04));

    render::TextStyle label{.color = Color::Hex(0x9AA5B1)};
    label.weight = render::FontWeight::Regular;
    label.align = render::TextAlign::Left;
    r.DrawText("Advertisement", {card.x + unit * 0.06f, top - unit * 0.08f}, unit * 0.045f, label);
    r.DrawText("Hoop Hop", {c.x, top - card.height * 0.15f}, unit * 0.12f,
               {.color = Color::Hex(0xF57C00)});
    r.DrawText("Bounce. Dunk. Win!", {c.x, top - card.height * 0.7f}, unit * 0.07f,
               {.color = Color::Hex(0x1B2A4A)});

    // Part of the picture only: At has no region for it, so a press here counts as the card.
    const Rect install =
        Rect::Centered({c.x, card.y + card.height * 0.13f}, {card.width * 0.6f, unit * 0.16f});
    r.DrawRect(install, Color::Hex(0x2ECC71), install.height * 0.5f);
    r.DrawText("PLAY NOW", install.Center(), install.height * 0.45f,
               {.color = Color::Hex(0xFFFFFF)});

    const Rect& x = layout.close;
    // The disc is 84% as wide as the close square, and presses in the square's corners outside it
    // still close.
    r.DrawCircle(x.Center(), x.width * 0.42f, Color::Hex(0x1B2A4A, 0.85f));
    r.DrawText("X", x.Center(), x.height * 0.5f, {.color = Color::Hex(0xFFFFFF)});
}

}  // namespace engine
