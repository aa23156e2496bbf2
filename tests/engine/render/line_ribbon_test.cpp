#include "engine/render/line_ribbon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace engine::render {
namespace {

TEST(LineRibbon, IsTwoTrianglesPerSegmentOfTheGivenWidthFacingTheEye) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
    const glm::vec3 eye{0, 10, 5};  // looking down on the line
    std::vector<ColorVertex> out;
    AppendLineRibbon(points, 0.5f, Color::Hex(0xFF0000), eye, out);
    ASSERT_EQ(out.size(), 12u);
    for (const ColorVertex& v : out) {
        // Seen from above, the band spreads sideways in x, not up towards the eye.
        EXPECT_NEAR(std::abs(v.position.x), 0.25f, 1e-5f);
        EXPECT_NEAR(v.position.y, 0.0f, 1e-5f);
        EXPECT_EQ(v.color, Color::Hex(0xFF0000));
    }
}

TEST(LineRibbon, BendsAtJointsAndSkipsRepeatedPoints) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    std::vector<ColorVertex> out;
    AppendLineRibbon(points, 1.0f, Color{}, {2, 20, 2}, out);
    ASSERT_EQ(out.size(), 12u) << "the repeated first point adds no segment";
    // Each vertex sits half the width from one of the path's points, the joint included, and
    // the joint's pair is turned halfway between the two directions (not collapsed).
    int atJoint = 0;
    for (const ColorVertex& v : out) {
        float nearest = 1e9f;
        for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(4, 0, 0), glm::vec3(4, 0, 4)}) {
            nearest = std::min(nearest, glm::distance(v.position, p));
        }
        EXPECT_NEAR(nearest, 0.5f, 1e-4f);
        if (glm::distance(v.position, glm::vec3(4, 0, 0)) < 0.51f) {
            ++atJoint;
            EXPECT_NEAR(std::abs(v.position.x - 4.0f), std::abs(v.position.z), 1e-4f);
        }
    }
    EXPECT_EQ(atJoint, 6) << "three vertices of each segment's quad end at the joint";
}

TEST(LineRibbon, FewerThanTwoPointsDrawNothing) {
    std::vector<ColorVertex> out;
    const std::vector<glm::vec3> one{{1, 2, 3}};
    AppendLineRibbon(one, 1.0f, Color{}, {0, 0, -5}, out);
    const std::vector<glm::vec3> same{{1, 2, 3}, {1, 2, 3}};
    AppendLineRibbon(same, 1.0f, Color{}, {0, 0, -5}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine::render
