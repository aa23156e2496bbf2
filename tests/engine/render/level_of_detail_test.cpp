#include "engine/render/level_of_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace engine::render {
namespace {

// Levels as a sphere's: errors in mesh units, finest first.
const std::vector<float> kErrors{0.0024f, 0.0096f, 0.0381f};

LodView Perspective(float maxPixelError = 0.5f) {
    Camera camera;
    camera.SetPerspective(60.0f, 0.3f, 1000.0f);
    return LodView::Of(camera, {540.0f, 960.0f}, maxPixelError);
}

struct PickCase {
    std::string name;
    float scale;
    float distance;
    LodView view;
    int level;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PickLevelCase : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickLevelCase, TakesTheCoarsestLevelWithinThePixelBudget) {
    const PickCase& c = GetParam();
    EXPECT_EQ(PickLevel(kErrors, c.scale, c.distance, c.view), c.level);
}

LodView Orthographic(float size) {
    Camera camera;
    camera.SetOrthographic(size, 0.3f, 1000.0f);
    return LodView::Of(camera, {540.0f, 960.0f}, 0.5f);
}

// At 540 x 960 and 60 degrees a unit at distance 1 covers 831 pixels on the axis: level 1 of a
// unit sphere (0.0096) fits half a pixel from 16 units on, level 2 (0.0381) from 64.
INSTANTIATE_TEST_SUITE_P(
    Views, PickLevelCase,
    ::testing::Values(PickCase{"Near", 1.0f, 2.0f, Perspective(), 0},
                      PickCase{"JustShortOfLevel1", 1.0f, 15.0f, Perspective(), 0},
                      PickCase{"PastLevel1", 1.0f, 17.0f, Perspective(), 1},
                      PickCase{"PastLevel2", 1.0f, 65.0f, Perspective(), 2},
                      // Ten times the size needs ten times the distance.
                      PickCase{"LargeAtTheSameDistance", 10.0f, 65.0f, Perspective(), 0},
                      PickCase{"LargeTenTimesFarther", 10.0f, 170.0f, Perspective(), 1},
                      PickCase{"ReachingBehindTheCamera", 1.0f, -3.0f, Perspective(), 0},
                      PickCase{"AtTheEye", 1.0f, 0.0f, Perspective(), 0},
                      PickCase{"BudgetOfNothing", 1.0f, 500.0f, Perspective(0.0f), 0},
                      PickCase{"LooseBudget", 1.0f, 17.0f, Perspective(4.0f), 2},
                      // An orthographic view shows the same size at any distance.
                      PickCase{"OrthographicClose", 1.0f, 1.0f, Orthographic(100.0f), 2},
                      PickCase{"OrthographicFar", 1.0f, 900.0f, Orthographic(100.0f), 2},
                      PickCase{"OrthographicZoomedIn", 1.0f, 900.0f, Orthographic(2.0f), 0}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(PickLevel, AMeshOfOneLevelAlwaysGetsIt) {
    const std::vector<float> one{0.0f};
    EXPECT_EQ(PickLevel(one, 1.0f, 1000.0f, Perspective()), 0);
    EXPECT_EQ(PickLevel({}, 1.0f, 1000.0f, Perspective()), 0);
}

TEST(LodView, StepsOffTheAxisShowLongerUpToTheViewsCorners) {
    const LodView view = Perspective();
    EXPECT_FLOAT_EQ(view.StretchAt(0.0f, 0.0f), 1.0f);
    // The corner of a 540 x 960 view at 60 degrees: tangents 0.325 and 0.577.
    const float corner = std::sqrt(1.0f + view.tanX * view.tanX + view.tanY * view.tanY);
    EXPECT_NEAR(corner, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(view.StretchAt(-view.tanX, view.tanY), corner);
    // Past the edges nothing is seen, so it stretches no more than the corner.
    EXPECT_FLOAT_EQ(view.StretchAt(5.0f, -5.0f), corner);
    EXPECT_FLOAT_EQ(Orthographic(10.0f).StretchAt(5.0f, 5.0f), 1.0f);
}

TEST(LargestScale, IsTheLongestAxisUnderRotation) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), {5.0f, -2.0f, 40.0f});
    model = glm::rotate(model, 0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    model = glm::scale(model, {0.2f, 3.0f, 1.5f});
    EXPECT_NEAR(LargestScale(model), 3.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::render
