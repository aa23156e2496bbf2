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
/// serves hit tests in screen pixels and drawing in viewport pixels. A portrait card stacks its
/// headline, picture, tagline and install button; a landscape one has the picture on its left
/// and the rest on its right, so neither shape squeezes the picture into a strip.
struct AdOverlayLayout {
    /// What a press lands on.
    enum class Region { Backdrop, Card, Close };

    /// The dimmed screen around the card, the card, and the close button (pixels, lower-left).
    engine::render::Rect screen;
    engine::render::Rect card;
    engine::render::Rect close;
    /// Where the picture may go; it takes the largest part of its own shape (Picture).
    engine::render::Rect pictureArea;
    /// The install button.
    engine::render::Rect install;
    /// The "Advertisement" line's left end, and the headline's and tagline's middles.
    glm::vec2 label{0.0f};
    glm::vec2 headline{0.0f};
    glm::vec2 tagline{0.0f};
    /// How wide the headline and the tagline may be; a longer one is drawn smaller.
    float textWidth = 0.0f;
    /// The card's shorter side, which the texts and corners are sized by.
    float unit = 0.0f;

    static AdOverlayLayout For(glm::vec2 screenPixels);
    /// The largest rectangle `aspect` (width / height) wide that fits the picture's area, in its
    /// middle.
    engine::render::Rect Picture(float aspect) const;
    /// The close button wins over the card it sits on; outside the card is the backdrop.
    Region At(glm::vec2 screenPixels) const;
};

/// What the card shows of the player's touch.
struct AdCardState {
    /// A finger is down on the card: its install button looks pressed in.
    bool pressed = false;
    /// The card was just clicked: its install button says the store is opening.
    bool opening = false;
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
    /// Draws the picture inside `frame` (viewport pixels, `pictureAspect` wide), whose corners
    /// the card rounds by `cornerRadius`; the renderer does not clip, so it keeps to the frame.
    std::function<void(engine::render::Renderer& renderer, const engine::render::Rect& frame,
                       float cornerRadius)>
        picture;
    /// Width over height of the frame the picture is drawn in, on every screen shape.
    float pictureAspect = 1.2f;
};

/// Draws the interstitial card over everything drawn so far.
void DrawAdOverlay(engine::render::Renderer& renderer, const AdOverlayLayout& layout,
                   const AdCard& card, AdCardState state = {});

/// The stand-in's interstitial as `world`'s modal overlay: up while the stand-in of the world's
/// services shows one, drawn as `card`. A tap that starts and ends on its close button closes
/// it, one on the rest of the card clicks it, one on the dimmed backdrop does nothing. A click
/// leaves the ad up, as a store opened over the game would, and answers at once: the install
/// button presses in under the finger and then says the store is opening for kOpeningSeconds.
/// The world must outlive it.
class AdOverlay : public engine::ModalOverlay {
public:
    /// How long a click's answer stays on the install button, in the stand-in's unscaled seconds.
    static constexpr double kOpeningSeconds = 1.5;

    explicit AdOverlay(const engine::World& world, AdCard card = {})
        : m_World(&world), m_Card(std::move(card)) {}

    /// What the card shows of the touch now.
    AdCardState State() const;

    bool IsShowing() const override { return ShowingInterstitial(*m_World) != nullptr; }
    void Press(glm::vec2 at, glm::vec2 screenPixels) override;
    void Release(glm::vec2 at, glm::vec2 screenPixels) override;
    void Draw(engine::render::Renderer& renderer, glm::vec2 viewportPixels) override;

private:
    const engine::World* m_World;
    AdCard m_Card;
    AdOverlayLayout::Region m_PressRegion = AdOverlayLayout::Region::Backdrop;
    bool m_Pressing = false;
    /// The stand-in's clock at the last click on the ad up now.
    double m_ClickedAt = -kOpeningSeconds;
};

}  // namespace services
