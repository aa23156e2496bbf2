#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <utility>

#include "engine/present/ui/modal_overlay.h"
#include "engine/render/rect.h"

namespace engine {
class World;
namespace render {
class Renderer;
}
}  // namespace engine

namespace services {

class LocalAdMediation;

/// The ad stand-in's interstitial as the player sees it: a card over the whole screen with a
/// close button in its top-right corner. Laid out in fractions of the screen, so the same layout
/// serves hit tests in screen pixels and drawing in viewport pixels.
struct AdOverlayLayout {
    /// What a press lands on.
    enum class Region { Backdrop, Card, Close };

    /// The dimmed screen around the card, the card, and the close button (pixels, lower-left).
    engine::render::Rect screen;
    engine::render::Rect card;
    engine::render::Rect close;

    static AdOverlayLayout For(glm::vec2 screenPixels);
    /// The close button wins over the card it sits on; outside the card is the backdrop.
    Region At(glm::vec2 screenPixels) const;
};

/// The ad stand-in of `world`'s services while it shows an interstitial; null otherwise (no
/// services, another ad service, or nothing showing).
services::LocalAdMediation* ShowingInterstitial(const engine::World& world);

/// What the stand-in's interstitial advertises; the app fills it in (a game advertises itself).
/// Empty texts are left out; without a picture its frame is plain.
struct AdCard {
    /// Large, at the top of the card.
    std::string headline;
    /// Under the picture.
    std::string tagline;
    /// Draws the picture inside `frame` (viewport pixels), whose corners the card rounds by
    /// `cornerRadius`; the renderer does not clip, so it keeps to the frame itself.
    std::function<void(engine::render::Renderer& renderer, const engine::render::Rect& frame,
                       float cornerRadius)>
        picture;
};

/// Draws the interstitial card over everything drawn so far.
void DrawAdOverlay(engine::render::Renderer& renderer, const AdOverlayLayout& layout,
                   const AdCard& card);

/// The stand-in's interstitial as `world`'s modal overlay: up while the stand-in of the world's
/// services shows one, drawn as `card`. A tap that starts and ends on its close button closes
/// it, one on the rest of the card clicks it, one on the dimmed backdrop does nothing. The world
/// must outlive it.
class AdOverlay : public engine::ModalOverlay {
public:
    explicit AdOverlay(const engine::World& world, AdCard card = {})
        : m_World(&world), m_Card(std::move(card)) {}

    bool IsShowing() const override { return ShowingInterstitial(*m_World) != nullptr; }
    void Press(glm::vec2 at, glm::vec2 screenPixels) override;
    void Release(glm::vec2 at, glm::vec2 screenPixels) override;
    void Draw(engine::render::Renderer& renderer, glm::vec2 viewportPixels) override;

private:
    const engine::World* m_World;
    AdCard m_Card;
    AdOverlayLayout::Region m_PressRegion = AdOverlayLayout::Region::Backdrop;
};

}  // namespace services
