#include "services/ad_overlay.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace services {

using engine::render::Color;
using engine::render::Rect;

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

services::LocalAdMediation* ShowingInterstitial(const engine::World& world) {
    auto* services = world.GetService<services::Services>();
    services::LocalAdMediation* ads = services ? services->LocalAds() : nullptr;
    return ads && ads->IsInterstitialShowing() ? ads : nullptr;
}

void DrawAdOverlay(engine::render::Renderer& r, const AdOverlayLayout& layout,
                   const AdCard& content) {
    const Rect& card = layout.card;
    const float unit = std::min(card.width, card.height);
    const glm::vec2 c = card.Center();

    r.DrawRect(layout.screen, Color::Hex(0x000000, 0.65f));
    r.DrawRect({card.x, card.y - unit * 0.01f, card.width, card.height}, Color::Hex(0x000000, 0.3f),
               unit * 0.06f, unit * 0.03f);
    r.DrawRect(card, Color::Hex(0xFFFFFF), unit * 0.06f);

    const float top = card.Max().y;
    const Rect picture{card.x + unit * 0.06f, top - card.height * 0.62f, card.width - unit * 0.12f,
                       card.height * 0.4f};
    const float pictureCorner = unit * 0.04f;
    if (content.picture) {
        content.picture(r, picture, pictureCorner);
    } else {
        r.DrawRect(picture, Color::Hex(0xD5DBE1), pictureCorner);
    }

    engine::render::TextStyle label{.color = Color::Hex(0x9AA5B1)};
    label.weight = engine::render::FontWeight::Regular;
    label.align = engine::render::TextAlign::Left;
    r.DrawText("Advertisement", {card.x + unit * 0.06f, top - unit * 0.08f}, unit * 0.045f, label);
    if (!content.headline.empty())
        r.DrawText(content.headline, {c.x, top - card.height * 0.15f}, unit * 0.12f,
                   {.color = Color::Hex(0xF57C00)});
    if (!content.tagline.empty())
        r.DrawText(content.tagline, {c.x, top - card.height * 0.7f}, unit * 0.07f,
                   {.color = Color::Hex(0x1B2A4A)});

    const Rect install =
        Rect::Centered({c.x, card.y + card.height * 0.13f}, {card.width * 0.6f, unit * 0.16f});
    r.DrawRect(install, Color::Hex(0x2ECC71), install.height * 0.5f);
    r.DrawText("PLAY NOW", install.Center(), install.height * 0.45f,
               {.color = Color::Hex(0xFFFFFF)});

    const Rect& x = layout.close;
    r.DrawCircle(x.Center(), x.width * 0.42f, Color::Hex(0x1B2A4A, 0.85f));
    r.DrawText("X", x.Center(), x.height * 0.5f, {.color = Color::Hex(0xFFFFFF)});
}

void AdOverlay::Press(glm::vec2 at, glm::vec2 screenPixels) {
    m_PressRegion = AdOverlayLayout::For(screenPixels).At(at);
}

void AdOverlay::Release(glm::vec2 at, glm::vec2 screenPixels) {
    LocalAdMediation* ads = ShowingInterstitial(*m_World);
    if (!ads) return;
    const auto region = AdOverlayLayout::For(screenPixels).At(at);
    if (region != m_PressRegion) return;
    if (region == AdOverlayLayout::Region::Close) ads->CloseInterstitial();
    if (region == AdOverlayLayout::Region::Card) ads->ClickInterstitial();
}

void AdOverlay::Draw(engine::render::Renderer& renderer, glm::vec2 viewportPixels) {
    DrawAdOverlay(renderer, AdOverlayLayout::For(viewportPixels), m_Card);
}

}  // namespace services
