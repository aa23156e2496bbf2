#pragma once

#include <glm/vec2.hpp>

#include "engine/present/render_overlay.h"
#include "engine/present/ui/ui_draw_order.h"

namespace engine {

class Button;
class Canvas;
class RectTransform;

/// Draws every live canvas over the scene, lowest `m_SortOrder` first, each element in drawing
/// order (see UiDrawOrder): an Image as a rounded rectangle or its sprite, tinted; a Text
/// with the DejaVu font at its size in canvas units, with an outline and a soft shadow so it
/// reads on any background. Element scale (the menu's pop-ins) and rotation place and size what
/// is drawn; the renderer draws upright rectangles, so a rotated element keeps its place and size
/// but turns only in quarter turns. The button with the keys' focus (UiEventSystem) is lit by
/// a pale veil over it. The world's ModalOverlay, while it shows, goes over everything.
class CanvasRenderer : public RenderOverlay {
public:
    void DrawOverlay(World& world, render::Renderer& renderer, glm::ivec2 viewportPixels) override;

private:
    void DrawElement(const UiDrawOrder::Element& element, render::Renderer& renderer,
                     glm::vec2 pixelsPerUnit);

    UiDrawOrder m_Order;
    const Button* m_Focused = nullptr;  // during DrawOverlay
};

}  // namespace engine
