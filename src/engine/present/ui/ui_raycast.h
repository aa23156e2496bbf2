#pragma once

#include <glm/vec2.hpp>

#include "engine/present/ui/ui_draw_order.h"

namespace engine {

class Canvas;
class Image;
class RectTransform;
class Scene;

/// The topmost interface element under a screen point, and the canvas it is on.
struct UiHit {
    RectTransform* element = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return element != nullptr; }
};

/// Whether the element at `screenPixels` (lower-left origin) would take a press: it has a live
/// Image with `m_RaycastTarget` and the point lies inside its rectangle, with the element's
/// scale and rotation (a zero-scale element is hit by nothing).
bool ElementTakesPointer(const RectTransform& element, const Canvas& canvas,
                         glm::vec2 screenPixels);
/// The same for an element whose Image (null: none) is known.
bool ElementTakesPointer(const RectTransform& element, const Image* image, const Canvas& canvas,
                         glm::vec2 screenPixels);

/// Hit-tests front to back: higher-sorted canvases first, and within a canvas the last drawn
/// element first (children over their parent, later siblings over earlier ones). The first
/// element that takes the pointer is the hit, whether or not it is a button, so a panel blocks
/// what lies under it.
class UiRaycaster {
public:
    UiHit Raycast(const Scene& scene, glm::vec2 screenPixels);

private:
    UiDrawOrder m_Order;
};

}  // namespace engine
