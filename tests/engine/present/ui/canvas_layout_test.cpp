// The interface laid out on the portrait phones the game targets: corners stay in corners, the
// middle stays in the middle, and sizes follow the screen from the 1080 x 1920 design.

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace ui_test {
namespace {

struct Phone {
    const char* name;
    glm::vec2 screen;
    /// Pixels per canvas unit for a canvas matched half to width, half to height, worked out by
    /// hand: the geometric mean of the width and height ratios to 1080 x 1920.
    float scale;
};

void PrintTo(const Phone& p, std::ostream* os) {
    *os << p.name;
}

class CanvasLayout : public UiFixture, public testing::WithParamInterface<Phone> {};

TEST_P(CanvasLayout, CornersStayInCornersAndTheMiddleStaysCentred) {
    const Phone& phone = GetParam();
    SetScreen(phone.screen);
    engine::Canvas& canvas = MakeCanvas(scene(), "Canvas");
    engine::GameObject& root = canvas.GetGameObject();
    Placement corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = {1.0f, 1.0f};
    corner.position = {-40.0f, -40.0f};
    corner.size = {200.0f, 100.0f};
    engine::RectTransform& topRight = MakePanel(root, "TopRight", corner);
    engine::RectTransform& centred = MakePanel(root, "Centred", At({0.0f, 0.0f}, {300.0f, 300.0f}));
    Placement stretch;
    stretch.anchorMin = {0.0f, 0.0f};
    stretch.anchorMax = {1.0f, 0.0f};
    stretch.pivot = {0.5f, 0.0f};
    stretch.size = {0.0f, 150.0f};
    engine::RectTransform& bottomBar = MakeElement(root, "BottomBar", stretch);
    Frames(1);  // the event system lays the canvas out against the world's screen

    EXPECT_NEAR(canvas.ScaleFactor(), phone.scale, 1e-4f);
    const float s = phone.scale;
    const engine::Rect corners = topRight.CanvasRect();
    EXPECT_NEAR(corners.Max().x * s, phone.screen.x - 40.0f * s, 0.01f);
    EXPECT_NEAR(corners.Max().y * s, phone.screen.y - 40.0f * s, 0.01f);
    EXPECT_NEAR(corners.size.x * s, 200.0f * s, 0.01f);
    EXPECT_NEAR(corners.size.y * s, 100.0f * s, 0.01f);

    const glm::vec2 middle = centred.CanvasRect().Center() * s;
    EXPECT_NEAR(middle.x, phone.screen.x / 2.0f, 0.01f);
    EXPECT_NEAR(middle.y, phone.screen.y / 2.0f, 0.01f);
    EXPECT_NEAR(centred.CanvasRect().size.x * s, 300.0f * s, 0.01f);

    const engine::Rect bar = bottomBar.CanvasRect();
    EXPECT_NEAR(bar.min.x, 0.0f, 0.01f);
    EXPECT_NEAR(bar.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(bar.size.x * s, phone.screen.x, 0.01f);
    EXPECT_NEAR(bar.size.y * s, 150.0f * s, 0.01f);

    // What is drawn there is what a press there hits: just inside the corner element, and just
    // outside it toward the screen's corner.
    engine::UiRaycaster raycaster;
    const glm::vec2 inside = phone.screen - glm::vec2(45.0f * s);
    const glm::vec2 outside = phone.screen - glm::vec2(35.0f * s);
    EXPECT_EQ(raycaster.Raycast(scene(), inside).element, &topRight);
    EXPECT_FALSE(raycaster.Raycast(scene(), outside));
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, CanvasLayout,
                         testing::Values(Phone{"Design16x9", {1080.0f, 1920.0f}, 1.0f},
                                         Phone{"Tall19_5x9", {1080.0f, 2340.0f}, 1.103970f},
                                         Phone{"Taller21x9", {1080.0f, 2520.0f}, 1.145644f},
                                         Phone{"Small16x9", {720.0f, 1280.0f}, 0.666667f},
                                         Phone{"Hd19_5x9", {1170.0f, 2532.0f}, 1.195260f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct MatchCase {
    const char* name;
    engine::ScreenMatchMode mode;
    glm::vec2 screen;
    /// Pixels per canvas unit against the 1080 x 1920 design, worked out by hand.
    float scale;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenMatch : public UiFixture, public testing::WithParamInterface<MatchCase> {};

TEST_P(ScreenMatch, ShrinkKeepsTheWholeDesignOnScreenAndExpandCoversIt) {
    const MatchCase& c = GetParam();
    SetScreen(c.screen);
    engine::Canvas& canvas = MakeCanvas(scene(), "Canvas");
    canvas.m_ScreenMatchMode = c.mode;
    Frames(1);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    const glm::vec2 size = canvas.Size();
    if (c.mode == engine::ScreenMatchMode::Shrink) {
        EXPECT_GE(size.x, 1080.0f - 0.01f);
        EXPECT_GE(size.y, 1920.0f - 0.01f);
        EXPECT_TRUE(std::abs(size.x - 1080.0f) < 0.01f || std::abs(size.y - 1920.0f) < 0.01f);
    } else {
        EXPECT_LE(size.x, 1080.0f + 0.01f);
        EXPECT_LE(size.y, 1920.0f + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenMatch,
    testing::Values(
        MatchCase{"ShrinkPhone", engine::ScreenMatchMode::Shrink, {540.0f, 960.0f}, 0.5f},
        MatchCase{"ShrinkTallPhone", engine::ScreenMatchMode::Shrink, {1080.0f, 2400.0f}, 1.0f},
        MatchCase{"ShrinkLandscape", engine::ScreenMatchMode::Shrink, {1280.0f, 720.0f}, 0.375f},
        MatchCase{"ShrinkTablet", engine::ScreenMatchMode::Shrink, {2048.0f, 1536.0f}, 0.8f},
        MatchCase{"ExpandTallPhone", engine::ScreenMatchMode::Expand, {1080.0f, 2400.0f}, 1.25f},
        MatchCase{"ExpandLandscape", engine::ScreenMatchMode::Expand, {1280.0f, 720.0f},
                  1280.0f / 1080.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace ui_test
