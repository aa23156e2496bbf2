/*
 * Finds the topmost element under a screen point by walking the drawing order backwards and
 * testing each element's rectangle in its own local space. Raycast refreshes its own UiDrawOrder
 * first, so it does not depend on another system having done so.
 */
#include "engine/present/ui/ui_raycast.h"

#include <cmath>
#include <glm/mat3x3.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool ElementTakesPointer(const RectTransform& element, const Canvas& canvas,
                         glm::vec2 screenPixels) {
    return ElementTakesPointer(element, element.GetComponent<Image>(), canvas, screenPixels);
}

bool ElementTakesPointer(const RectTransform& element, const Image* image, const Canvas& canvas,
                         glm::vec2 screenPixels) {
    if (!image || !image->IsActiveAndEnabled() || !image->m_RaycastTarget) return false;
    // The matrix maps element space to canvas space; its inverse is needed below, and a
    // determinant near zero would make that inverse meaningless.
    const glm::mat3 toCanvas = element.CanvasMatrix();
    // A collapsed element (scale 0 on an axis, as a hidden menu button is) covers no area.
    if (std::abs(glm::determinant(toCanvas)) < 1e-8f) return false;
    // Pixels become canvas units: with a scale factor of 2, pixel 300 is canvas position 150.
    const glm::vec2 onCanvas = screenPixels / canvas.ScaleFactor();
    const glm::vec2 local = glm::vec2(glm::inverse(toCanvas) * glm::vec3(onCanvas, 1.0f));
    const Rect r = element.LocalRect();
    // Edges count as inside, so a point on a border shared by two elements goes to the one drawn
    // later.
    return local.x >= r.min.x && local.y >= r.min.y && local.x <= r.Max().x && local.y <= r.Max().y;
}

UiHit UiRaycaster::Raycast(const Scene& scene, glm::vec2 screenPixels) {
    m_Order.Refresh(scene);
    const auto& layers = m_Order.Canvases();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const auto elements = m_Order.ElementsOf(*layer);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (ElementTakesPointer(*e->rect, e->image, *layer->canvas, screenPixels))
                return {e->rect, layer->canvas};
    }
    return {};
}

}  // namespace engine
