/*
 * Checks that a LineRenderer keeps a resizable list of points, answers bad indices and counts with
 * a logged error, and gives its points out in world space. The count has to be set before the
 * points, because SetPosition does not grow the list.
 */
#include "engine/present/line_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

class LineRenderers : public testing_support::SceneFixture {};

TEST_F(LineRenderers, PointsAreCountedSetAndReadBack) {
    LineRenderer& line = Add<LineRenderer>(Make("Arc"));
    EXPECT_EQ(line.PositionCount(), 0);
    line.SetPositionCount(3);
    line.SetPosition(0, {1, 2, 3});
    line.SetPosition(2, {4, 5, 6});
    EXPECT_EQ(line.PositionCount(), 3);
    EXPECT_EQ(line.GetPosition(0), glm::vec3(1, 2, 3));
    // Index 1 was not set, so it still has the zero that new points start with.
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0));
    EXPECT_EQ(line.GetPosition(2), glm::vec3(4, 5, 6));
    line.SetPositionCount(2);
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(0), glm::vec3(1, 2, 3)) << "shrinking keeps the first points";
}

TEST_F(LineRenderers, OutOfRangeUseIsLoggedAndIgnored) {
    LineRenderer& line = Add<LineRenderer>(Make("Arc"));
    line.SetPositionCount(2);
    struct Case {
        int index;
    };
    // With a count of 2, -1 is below the range, 2 is the first index past it and 50 is far past
    // it. The log is checked before GetPosition runs, so the error must come from SetPosition.
    for (const Case c : {Case{-1}, Case{2}, Case{50}}) {
        LogCapture log;
        line.SetPosition(c.index, {9, 9, 9});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Arc\"")) << "index " << c.index;
        EXPECT_EQ(line.GetPosition(c.index), glm::vec3(0));
    }
    EXPECT_EQ(line.GetPosition(0), glm::vec3(0));
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0));
    LogCapture log;
    line.SetPositionCount(-4);
    EXPECT_EQ(line.PositionCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "negative"));
}

TEST_F(LineRenderers, LocalPointsFollowTheirObject) {
    GameObject& o = Make("Trail");
    o.GetTransform().SetPosition({10, 0, 0});
    o.GetTransform().SetEulerAngles({0, 90, 0});
    LineRenderer& line = Add<LineRenderer>(o);
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 1});
    std::vector<glm::vec3> points;

    line.WorldPoints(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], glm::vec3(0, 0, 1)) << "world space by default";

    line.m_UseWorldSpace = false;
    // The same vector is passed again and must be refilled, not added to. Point 0 becomes the
    // object's position, x = 10. Point 1 turns from (0, 0, 1) to (1, 0, 0), so its x is 10 + 1 =
    // 11.
    line.WorldPoints(points);
    EXPECT_NEAR(points[0].x, 10.0f, 1e-5f);
    EXPECT_NEAR(points[1].x, 11.0f, 1e-5f) << "local +z turned to world +x";
    EXPECT_NEAR(points[1].z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
