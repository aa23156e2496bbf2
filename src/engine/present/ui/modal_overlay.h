#pragma once

#include <glm/vec2.hpp>

namespace engine {

class World;
namespace render {
class Renderer;
}

/// Something shown over the whole interface that takes every press while it is up (an ad's
/// card, a dialog the platform puts up). Whoever has one hands it to the world
/// (`World::SetService<ModalOverlay>`). While it shows, the UiEventSystem gives it the primary
/// presses instead of the interface: the pointer counts as over the interface, so presses on
/// objects and touch controls leave it alone; keys click nothing; a button pressed before it
/// came up is not clicked by its release. The CanvasRenderer draws it over every canvas.
class ModalOverlay {
public:
    virtual ~ModalOverlay() = default;

    /// Whether it is up now; asked every frame, so it should be cheap.
    virtual bool IsShowing() const = 0;
    /// A primary press began at `at` (screen pixels, lower-left) on a screen of `screenPixels`.
    virtual void Press(glm::vec2 at, glm::vec2 screenPixels) = 0;
    /// The press it was given ended at `at`, the overlay still showing.
    virtual void Release(glm::vec2 at, glm::vec2 screenPixels) = 0;
    /// Draws it over everything drawn so far, in viewport pixels (lower-left).
    virtual void Draw(render::Renderer& renderer, glm::vec2 viewportPixels) = 0;
};

/// The world's modal overlay while it shows; null when there is none or it is not up.
ModalOverlay* ShowingModal(const World& world);

}  // namespace engine
