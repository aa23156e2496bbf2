// The interface drawn offscreen (SDL's offscreen driver under ctest). Checks look at broad
// regions and colour families, so driver rounding and anti-aliasing do not matter.

#include "engine/present/ui/canvas_renderer.h"

#include <gtest/gtest.h>

#include "canvas_drawing.h"
#include "engine/present/ui/modal_overlay.h"

namespace ui_test {
namespace {

TEST_F(CanvasDrawing, DrawsPanelsAndALabelWhereTheyBelong) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    Placement top;
    // The anchors stretch the banner along the top edge and the pivot hangs it from there. A width
    // of 0 adds nothing to the stretch, so it covers the full width and y from 1620 to 1920.
    top.anchorMin = {0.0f, 1.0f};
    top.anchorMax = {1.0f, 1.0f};
    top.pivot = {0.5f, 1.0f};
    top.size = {0.0f, 300.0f};
    MakePanel(root, "Banner", top, {0.9f, 0.1f, 0.1f, 1.0f});
    // Centred at (540, 560), so it spans x from 140 to 940 and y from 410 to 710. The face is
    // sampled at x = 180, left of the label area.
    engine::RectTransform& button =
        MakePanel(root, "Play", At({0.0f, -400.0f}, {800.0f, 300.0f}), {0.1f, 0.2f, 0.8f, 1.0f});
    AddLabel(button, "PLAY", 160.0f);
    const Image frame = Draw();
    ASSERT_EQ(frame.width, s_Window->DrawableSize().x);

    EXPECT_TRUE(Near(AtCanvas(frame, {540, 1800}), Color::Hex(0xE61A1A)));
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 1000}), kSky));
    // The button's face keeps its blue where the label is not (its left end).
    EXPECT_TRUE(Near(AtCanvas(frame, {180, 560}), Color{0.1f, 0.2f, 0.8f, 1.0f}));
    // The label's white glyphs sit inside the button; the sky above it has none.
    const engine::Rect label{{290.0f, 480.0f}, {500.0f, 160.0f}};
    // A low bar against the roughly 2000 pixels scanned: it catches a missing label without
    // depending on glyph shapes.
    EXPECT_GT(WhiteIn(frame, label), 40);
    EXPECT_EQ(WhiteIn(frame, {{290.0f, 900.0f}, {500.0f, 160.0f}}), 0);
}

// A long number in a box sized for a short one: only a label that shrinks to fit keeps its
// glyphs inside the box.
TEST_F(CanvasDrawing, ALabelThatShrinksToFitStaysInItsBox) {
    for (const bool shrink : {false, true}) {
        SCOPED_TRACE(shrink ? "shrinks" : "keeps its size");
        world.LoadSceneNow("Fresh", [](engine::Scene&) {});
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        engine::RectTransform& box = MakeElement(root, "Pill", At({0.0f, 0.0f}, {400.0f, 150.0f}));
        AddLabel(box, "Level 2147483647", 92.0f).m_ShrinkToFit = shrink;
        const Image frame = Draw();
        // The box spans x 340 to 740 and y 885 to 1035 of the canvas.
        const int inside = WhiteIn(frame, {{340.0f, 885.0f}, {400.0f, 150.0f}});
        const int beside = WhiteIn(frame, {{0.0f, 885.0f}, {340.0f, 150.0f}}) +
                           WhiteIn(frame, {{740.0f, 885.0f}, {340.0f, 150.0f}});
        // Shrunk, the label is a few pixels tall in this small window: only its thickest
        // strokes are wholly white.
        EXPECT_GT(inside, shrink ? 12 : 40);
        if (shrink)
            EXPECT_EQ(beside, 0);
        else
            EXPECT_GT(beside, 40) << "the label does not overflow: the case shows nothing";
    }
}

TEST_F(CanvasDrawing, HiddenAndShrunkElementsDrawNothing) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    // Both panels would cover the centre if drawn. This one is active but has no size, the next
    // has its size but is inactive.
    MakePanel(root, "Shrunk", At({0.0f, 0.0f}, {600.0f, 600.0f}), {1, 0, 0, 1})
        .GetTransform()
        .SetLocalScale(glm::vec3(0.0f));
    MakePanel(root, "Off", At({0.0f, 0.0f}, {600.0f, 600.0f}), {0, 0, 1, 1})
        .GetGameObject()
        .SetActive(false);
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 960}), kSky));
}

TEST_F(CanvasDrawing, HalfScaleDrawsHalfTheSizeAroundThePivot) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    // Half of 800 reaches 200 units from the centre, so 150 is inside and 250 outside. At full
    // size both points would be yellow.
    MakePanel(root, "Popping", At({0.0f, 0.0f}, {800.0f, 800.0f}), {1, 1, 0, 1})
        .GetTransform()
        .SetLocalScale({0.5f, 0.5f, 1.0f});
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540 + 150, 960}), Color::Hex(0xFFFF00)));
    EXPECT_TRUE(Near(AtCanvas(frame, {540 + 250, 960}), kSky));
}

TEST_F(CanvasDrawing, AHigherSortedCanvasDrawsOverALowerOne) {
    // The red canvas is made first, so hierarchy order alone would put blue on top; only the sort
    // order can make red win.
    MakePanel(MakeCanvas(scene(), "Top", 3).GetGameObject(), "Red", At({0, 0}, {600, 600}),
              {1, 0, 0, 1});
    MakePanel(MakeCanvas(scene(), "Low", 0).GetGameObject(), "Blue", At({0, 0}, {600, 600}),
              {0, 0, 1, 1});
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 960}), Color::Hex(0xFF0000)));
}

TEST_F(CanvasDrawing, AShowingModalOverlayCoversEveryCanvasAndOnlyWhileItShows) {
    /// Fills the screen with one colour while it shows.
    struct Curtain : engine::ModalOverlay {
        bool showing = true;
        glm::vec2 drawnAt{0.0f};
        bool IsShowing() const override { return showing; }
        void Press(glm::vec2, glm::vec2) override {}
        void Release(glm::vec2, glm::vec2) override {}
        void Draw(engine::render::Renderer& r, glm::vec2 viewport) override {
            drawnAt = viewport;
            r.DrawRect({0.0f, 0.0f, viewport.x, viewport.y}, Color::Hex(0x0000FF));
        }
    } curtain;
    MakePanel(MakeCanvas(scene(), "Canvas", 100).GetGameObject(), "Red", At({0, 0}, {1080, 1920}),
              {1, 0, 0, 1});
    world.SetService<engine::ModalOverlay>(&curtain);
    EXPECT_TRUE(Near(AtCanvas(Draw(), {540, 960}), Color::Hex(0x0000FF)));
    EXPECT_EQ(curtain.drawnAt, glm::vec2(s_Window->DrawableSize()));
    curtain.showing = false;
    EXPECT_TRUE(Near(AtCanvas(Draw(), {540, 960}), Color::Hex(0xFF0000)));
}

}  // namespace
}  // namespace ui_test
