// A remembered window place is used only when the window's top edge would be in view on a
// display there is now; else the window is centred.
#include "engine/render/screen_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::render::DisplayBounds;
using engine::render::ShowsOnADisplay;

struct PlaceCase {
    const char* name;
    glm::ivec2 place;
    glm::ivec2 size;
    bool shows;
};

class ScreenPlace : public testing::TestWithParam<PlaceCase> {};

// Two displays side by side, the second lower and smaller: 1920x1080 at 0,0 and 1280x720 at
// 1920,200.
TEST_P(ScreenPlace, ShowsTheWindowsTopEdgeOnSomeDisplay) {
    const std::vector<DisplayBounds> displays = {{{0, 0}, {1920, 1080}},
                                                 {{1920, 200}, {1280, 720}}};
    const PlaceCase& c = GetParam();
    EXPECT_EQ(ShowsOnADisplay(c.place, c.size, displays), c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    TwoDisplays, ScreenPlace,
    testing::Values(PlaceCase{"Inside", {100, 100}, {540, 960}, true},
                    PlaceCase{"OnTheSecond", {2000, 300}, {540, 600}, true},
                    PlaceCase{"TooLittleLeftOnTheRight", {3150, 300}, {540, 600}, false},
                    PlaceCase{"ALittleOffTheLeftEdge", {-400, 100}, {540, 960}, true},
                    PlaceCase{"BottomHalfOffScreen", {100, 800}, {540, 960}, true},
                    PlaceCase{"TopAboveTheScreen", {100, -20}, {540, 960}, false},
                    PlaceCase{"AboveTheSecondsTop", {2000, 150}, {540, 600}, false},
                    PlaceCase{"WhereAThirdDisplayWas", {3500, 100}, {540, 960}, false},
                    PlaceCase{"FarAway", {-50000, 40000}, {540, 960}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ScreenPlace, WithoutDisplaysNothingShows) {
    EXPECT_FALSE(ShowsOnADisplay({0, 0}, {100, 100}, {}));
}

}  // namespace
