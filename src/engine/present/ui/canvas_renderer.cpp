/*
 * Draws the interface's canvases over the scene and then the modal overlay, if one is up. Once a
 * frame the drawing order is refreshed and the focused button looked up; the elements are then
 * drawn canvas by canvas, back to front. An element's matrix is reduced to an upright rectangle in
 * viewport pixels, which its image, focus veil and text share. Text may be shrunk to that
 * rectangle before its outline and shadow are sized.
 */
#include "engine/present/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "engine/present/ui/button.h"
#include "engine/present/ui/modal_overlay.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace engine {
namespace {

render::Color ToRender(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Center leaves the switch for the shared return, which also serves any value outside the enum.
render::TextAlign ToRender(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return render::TextAlign::Left;
        case TextAlignment::Right:
            return render::TextAlign::Right;
        case TextAlignment::Center:
            break;
    }
    return render::TextAlign::Center;
}

// Light text gets a dark rim and dark text a light one, so a label reads over sky, track and
// buttons alike.
render::TextStyle LabelStyle(const Text& text, float pixelSize) {
    // Luminance uses the Rec. 709 weights: yellow (1, 1, 0) gives 0.93 and so a dark rim. Rim and
    // shadow opacity are multiplied by the text's own alpha, so they fade together with it. At 32
    // pixels the rim is 2 wide and the shadow falls 2 below; neither goes under 1.
    const Color& c = text.m_Color;
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    render::TextStyle style;
    style.color = ToRender(c);
    style.weight = text.m_Bold ? render::FontWeight::Bold : render::FontWeight::Regular;
    style.align = ToRender(text.m_Alignment);
    style.verticalAlign = render::TextVerticalAlign::Middle;
    style.outline = std::max(1, static_cast<int>(std::lround(pixelSize / 16.0f)));
    style.outlineColor = luminance > 0.5f ? render::Color::Hex(0x1B2A4A, 0.55f * c.a)
                                          : render::Color::Hex(0xFFFFFF, 0.45f * c.a);
    style.shadowOffset = {0.0f, -std::max(1.0f, std::round(pixelSize / 14.0f))};
    style.shadowColor = render::Color::Hex(0x000000, 0.22f * c.a);
    return style;
}

// The size at which the text, its rim included, fits its rectangle with a little room at each
// end, where the box may be round (a pill, a circle): the ends are taken as half circles, cut
// at the height of the letters. Measured only when it could be too wide, as most labels are
// far from it.
float FittedSize(const Text& text, render::Renderer& renderer, float pixelSize,
                 const render::Rect& rect) {
    // Example: 40 pixel text in a 200 x 60 box. The radius is 30 and half the letters 14.4, so a
    // round end costs 30 - sqrt(900 - 207.4) = 3.7; with 6 of room at each end, about 180.6 is
    // left. Text measuring 220 with its rim is then set at 40 * 180.6 / 220 = 32.8.
    const float radius = rect.height * 0.5f;
    // Capped at the radius, or the square root below would get a negative number for text taller
    // than its box.
    const float halfLetters = std::min(radius, pixelSize * 0.36f);
    const float roundEnd = radius - std::sqrt(radius * radius - halfLetters * halfLetters);
    const float width = rect.width - 2.0f * (roundEnd + pixelSize * 0.15f);
    // With no width left the scaling would give zero or a negative size, so the text keeps its
    // own.
    if (width <= 0.0f) return pixelSize;
    const float outline = 2.0f * static_cast<float>(LabelStyle(text, pixelSize).outline);
    // A rough upper guess of 1.1 text sizes per byte. Characters of several bytes count more than
    // once, which at worst costs a measurement that wasn't needed.
    if (static_cast<float>(text.m_Text.size()) * pixelSize * 1.1f + outline <= width)
        return pixelSize;
    const render::FontWeight weight =
        text.m_Bold ? render::FontWeight::Bold : render::FontWeight::Regular;
    const float measured = renderer.MeasureText(text.m_Text, pixelSize, weight).x + outline;
    if (measured <= width || measured <= 0.0f) return pixelSize;
    return pixelSize * width / measured;
}

}  // namespace

void CanvasRenderer::DrawOverlay(World& world, render::Renderer& renderer,
                                 glm::ivec2 viewportPixels) {
    const glm::vec2 screen = world.ScreenSize();
    const glm::vec2 viewport(viewportPixels);
    // Layout is in the world's screen pixels; a drawable of another size scales the picture.
    const glm::vec2 toViewport = viewport / screen;
    // Must come before Canvases and ElementsOf, which are read from the refreshed order.
    m_Order.Refresh(world.GetScene());
    const auto* events = world.GetService<UiEventSystem>();
    // Looked up again each frame, so the raw pointer is not relied on after the button may have
    // gone. Without an event system nothing is lit.
    m_Focused = events ? events->FocusedButton() : nullptr;
    for (const UiDrawOrder::Layer& layer : m_Order.Canvases()) {
        // A canvas switched on since the input stage has not been laid out yet.
        layer.canvas->SetScreenSize(screen);
        // Two factors in one: canvas units to screen pixels, then screen to viewport. A scale
        // factor of 2 on a 1080 wide screen shown 540 wide gives 2 * 0.5 = 1 pixel per unit.
        const glm::vec2 pixelsPerUnit = layer.canvas->ScaleFactor() * toViewport;
        for (const UiDrawOrder::Element& element : m_Order.ElementsOf(layer))
            DrawElement(element, renderer, pixelsPerUnit);
    }
    if (ModalOverlay* modal = ShowingModal(world)) modal->Draw(renderer, viewport);
}

// Image and text share one rectangle, with the text drawn last so it stays readable on its own
// image.
void CanvasRenderer::DrawElement(const UiDrawOrder::Element& entry, render::Renderer& renderer,
                                 glm::vec2 pixelsPerUnit) {
    const RectTransform& element = *entry.rect;
    const Image* image = entry.image;
    const Text* text = entry.text;
    const bool drawImage = image && image->IsActiveAndEnabled() && image->m_Color.a > 0.0f;
    const bool drawText =
        text && text->IsActiveAndEnabled() && !text->m_Text.empty() && text->m_Color.a > 0.0f;
    if (!drawImage && !drawText) return;

    const glm::mat3 m = element.CanvasMatrix();
    // The matrix's first two columns are the element's axes in canvas space, so their lengths are
    // its scales and the angle of the first its rotation.
    const glm::vec2 axisX(m[0]), axisY(m[1]);
    const float scaleX = glm::length(axisX), scaleY = glm::length(axisY);
    // An element scaled to nearly nothing, as at the start of a pop-in, is skipped.
    if (scaleX * scaleY < 1e-6f) return;
    const Rect local = element.LocalRect();
    glm::vec2 size(local.size.x * scaleX, local.size.y * scaleY);
    // The angle in quarter turns, rounded: 80 degrees gives 1 and swaps width and height, while 30
    // gives 0 and 180 gives 2, which leave them. The absolute value makes -90 count as odd too.
    const float turns = std::round(std::atan2(axisX.y, axisX.x) / glm::half_pi<float>());
    if (static_cast<int>(std::abs(turns)) % 2 == 1) std::swap(size.x, size.y);
    // The third component of 1 makes the matrix's translation apply to the centre.
    const glm::vec2 centre = glm::vec2(m * glm::vec3(local.Center(), 1.0f)) * pixelsPerUnit;
    const render::Rect rect = render::Rect::Centered(centre, size * pixelsPerUnit);
    // Both sides must be under half a pixel, so a long hairline is still drawn.
    if (rect.width < 0.5f && rect.height < 0.5f) return;

    if (drawImage) {
        const render::Color tint = ToRender(image->m_Color);
        const render::SpriteId sprite = image->m_Sprite.name.empty()
                                            ? render::SpriteId{}
                                            : renderer.FindSprite(image->m_Sprite.name);
        if (sprite) {
            renderer.DrawSprite(sprite, rect, tint);
        } else {
            // Capped at half the shorter side, where the box has become a pill. Under uneven
            // scaling the smaller scale is used, as a corner has a single radius.
            const float radius =
                std::min(image->m_CornerRadius * std::min(scaleX, scaleY) * pixelsPerUnit.y,
                         std::min(rect.width, rect.height) * 0.5f);
            renderer.DrawRect(rect, tint, std::max(radius, 0.0f));
        }
        // Compares the Button on this very object, so a child's image is not lit along with its
        // parent. The veil is always fully rounded, whatever the image's own corner radius.
        if (m_Focused && element.GetComponent<Button>() == m_Focused) {
            const float radius = std::min(rect.width, rect.height) * 0.5f;
            renderer.DrawRect(rect, render::Color::Hex(0xFFFFFF, 0.35f), radius);
        }
    }
    if (drawText) {
        float pixelSize = text->m_FontSize * scaleY * pixelsPerUnit.y;
        if (text->m_ShrinkToFit) pixelSize = FittedSize(*text, renderer, pixelSize, rect);
        if (pixelSize < 2.0f) return;
        glm::vec2 at = rect.Center();
        // The anchor moves to the edge the text is aligned to; its height stays the centre,
        // matching the Middle alignment in LabelStyle.
        if (text->m_Alignment == TextAlignment::Left) at.x = rect.x;
        if (text->m_Alignment == TextAlignment::Right) at.x = rect.Max().x;
        renderer.DrawText(text->m_Text, at, pixelSize, LabelStyle(*text, pixelSize));
    }
}

}  // namespace engine
