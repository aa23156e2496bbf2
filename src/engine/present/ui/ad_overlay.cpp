#include "engine/present/ui/ad_overlay.h"

#include <algorithm>

#include "engine/platform/services.h"
#include "engine/render/renderer.h"

namespace engine {

using render::Color;
using render::Rect;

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

AdOverlayLayout::Region AdOverlayLayout::At(glm::vec2 p) const {
    if (close.Contains(p)) return Region::Close;
    if (card.Contains(p)) return Region::Card;
    return Region::Backdrop;
}

platform::LocalAdMediation* ShowingInterstitial() {
    platform::Services* services = platform::Services::Current();
    platform::LocalAdMediation* ads = services ? services->LocalAds() : nullptr;
    return ads && ads->IsInterstitialShowing() ? ads : nullptr;
}

void DrawAdOverlay(render::Renderer& r, const AdOverlayLayout& layout) {
    const Rect& card = layout.card;
    const float unit = std::min(card.width, card.height);
    const glm::vec2 c = card.Center();

    r.DrawRect(layout.screen, Color::Hex(0x000000, 0.65f));
    r.DrawRect({card.x, card.y - unit * 0.01f, card.width, card.height}, Color::Hex(0x000000, 0.3f),
               unit * 0.06f, unit * 0.03f);
    r.DrawRect(card, Color::Hex(0xFFFFFF), unit * 0.06f);

    // The picture: a sunny court with a ball on its way into a hoop, all plain shapes.
    const Rect picture{card.x + unit * 0.06f, c.y - card.height * 0.12f, card.width - unit * 0.12f,
                       card.height * 0.5f};
    r.DrawRect(picture, Color::Hex(0x7FD3FF), unit * 0.04f);
    r.DrawCircle(picture.Max() - glm::vec2(unit * 0.16f), unit * 0.09f, Color::Hex(0xFFD23F));
    r.DrawCircle({picture.x + picture.width * 0.25f, picture.y - picture.width * 0.25f},
                 picture.width * 0.55f, Color::Hex(0x5BC45B));
    r.DrawCircle({picture.x + picture.width * 0.85f, picture.y - picture.width * 0.45f},
                 picture.width * 0.65f, Color::Hex(0x43A047));
    const glm::vec2 hoop{picture.x + picture.width * 0.72f, picture.y + picture.height * 0.55f};
    r.DrawRect({hoop.x + unit * 0.1f, hoop.y - picture.height * 0.45f, unit * 0.03f,
                picture.height * 0.6f},
               Color::Hex(0x5D6D7E), unit * 0.01f);
    r.DrawRect({hoop.x - unit * 0.04f, hoop.y, unit * 0.2f, unit * 0.13f}, Color::Hex(0xFFFFFF),
               unit * 0.015f);
    r.DrawRect({hoop.x - unit * 0.07f, hoop.y - unit * 0.01f, unit * 0.16f, unit * 0.025f},
               Color::Hex(0xE53935), unit * 0.012f);
    const glm::vec2 ball{picture.x + picture.width * 0.32f, picture.y + picture.height * 0.62f};
    const float ballRadius = unit * 0.11f;
    r.DrawCircle(ball, ballRadius, Color::Hex(0xF57C00));
    r.DrawRect(Rect::Centered(ball, {ballRadius * 2.0f, ballRadius * 0.12f}), Color::Hex(0x4E2A04));
    r.DrawRect(Rect::Centered(ball, {ballRadius * 0.12f, ballRadius * 2.0f}), Color::Hex(0x4E2A04));

    const float title = unit * 0.075f;
    render::TextStyle label{.color = Color::Hex(0x9AA5B1)};
    label.weight = render::FontWeight::Regular;
    r.DrawText("Advertisement", {c.x, card.Max().y - unit * 0.1f}, unit * 0.045f, label);
    r.DrawText("Hoop Hop", {c.x, picture.Max().y + title * 1.1f}, title * 1.3f,
               {.color = Color::Hex(0xF57C00)});
    r.DrawText("Bounce. Dunk. Win!", {c.x, picture.y - title * 0.9f}, title * 0.8f,
               {.color = Color::Hex(0x1B2A4A)});

    const Rect install =
        Rect::Centered({c.x, card.y + card.height * 0.14f}, {card.width * 0.6f, unit * 0.16f});
    r.DrawRect(install, Color::Hex(0x2ECC71), install.height * 0.5f);
    r.DrawText("PLAY NOW", install.Center(), install.height * 0.45f,
               {.color = Color::Hex(0xFFFFFF)});

    const Rect& x = layout.close;
    r.DrawCircle(x.Center(), x.width * 0.42f, Color::Hex(0x1B2A4A, 0.85f));
    r.DrawText("X", x.Center(), x.height * 0.5f, {.color = Color::Hex(0xFFFFFF)});
}

}  // namespace engine
