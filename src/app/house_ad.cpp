/*
 * Builds the card for the game's own ad: two lines of text, a drawing function and the aspect it
 * is drawn for. The card carries the function itself, so the court is painted only when something
 * calls it with a renderer and a rectangle, and every size in it is a fraction of that rectangle.
 */
#include "app/house_ad.h"

#include "engine/render/renderer.h"

namespace app {
namespace {

using engine::render::Color;
using engine::render::Rect;

// Plain shapes only, kept inside the frame.
void DrawCourt(engine::render::Renderer& r, const Rect& picture, float corner) {
    const float pw = picture.width, ph = picture.height;
    r.DrawRect(picture, Color::Hex(0x7FD3FF), corner);
    r.DrawCircle({picture.x + pw * 0.5f, picture.y + ph * 0.82f}, ph * 0.1f, Color::Hex(0xFFD23F));
    const Rect ground{picture.x, picture.y, pw, ph * 0.3f};
    r.DrawRect(ground, Color::Hex(0x43A047), corner);
    r.DrawRect({picture.x, ground.Max().y - ph * 0.08f, pw * 0.6f, ph * 0.16f},
               Color::Hex(0x5BC45B), ph * 0.08f);
    const glm::vec2 rim{picture.x + pw * 0.68f, picture.y + ph * 0.62f};
    // Heights count upwards from the picture's bottom edge. The post starts at 0.3 - 0.05 = 0.25
    // of the height, sunk in the ground, and is 0.62 - 0.3 + 0.2 = 0.52 tall, so it ends at 0.77,
    // behind the board drawn next, which spans 0.64 to 0.86.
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
}

}  // namespace

services::AdCard HouseAd() {
    // The court is drawn for a frame a little wider than tall.
    return {.headline = "Hoop Hop",
            .tagline = "Bounce. Dunk. Win!",
            .picture = DrawCourt,
            .pictureAspect = 1.2f};
}

}  // namespace app
