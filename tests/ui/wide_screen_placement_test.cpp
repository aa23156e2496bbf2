// A bar laid out for a phone's top middle moves to its wide place when the screen turns
// landscape, and back when it turns portrait again, with its size left alone.
#include "ui/wide_screen_placement.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_fixture.h"

namespace {

class WideScreenPlacementTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        engine::GameObject& root = Make("Canvas");
        canvas = &Add<engine::Canvas>(root);
        canvas->m_ScreenMatchMode = engine::ScreenMatchMode::Shrink;
        Add<engine::RectTransform>(root);
        canvas->SetScreenSize({540.0f, 960.0f});

        engine::GameObject& element = Make("Bar", &root);
        bar = &Add<engine::RectTransform>(element);
        bar->m_AnchorMin = bar->m_AnchorMax = {0.5f, 1.0f};
        bar->m_AnchoredPosition = {0.0f, -300.0f};
        bar->m_SizeDelta = {640.0f, 56.0f};
        placement = &Add<game::WideScreenPlacement>(element);
        placement->m_AnchoredPosition = {618.0f, -125.0f};
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* bar = nullptr;
    game::WideScreenPlacement* placement = nullptr;
};

TEST_F(WideScreenPlacementTest, TakesItsWidePlaceOnLandscapeScreensAndItsOwnOnPortraitOnes) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 centre;  ///< of the bar on the canvas
    };
    // Shrink keeps 1920 units top to bottom on a wide screen: 618 in from the left, 125 down.
    for (const Case& c :
         {Case{{540.0f, 960.0f}, {540.0f, 1620.0f}}, Case{{1280.0f, 720.0f}, {618.0f, 1795.0f}},
          Case{{1000.0f, 1000.0f}, {618.0f, 1795.0f}}, Case{{1080.0f, 2400.0f}, {540.0f, 2100.0f}},
          Case{{2400.0f, 1080.0f}, {618.0f, 1795.0f}}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        canvas->SetScreenSize(c.screen);
        Frames(1);
        const engine::Rect r = bar->CanvasRect();
        EXPECT_NEAR(r.Center().x, c.centre.x, 0.01f);
        EXPECT_NEAR(r.Center().y, c.centre.y, 0.01f);
        EXPECT_NEAR(r.size.x, 640.0f, 0.01f);
        EXPECT_NEAR(r.size.y, 56.0f, 0.01f);
    }
}

}  // namespace
