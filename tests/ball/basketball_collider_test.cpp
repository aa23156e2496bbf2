#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "ball/hoop_fixture.h"
#include "engine/scene/euler.h"

namespace ball_test {
namespace {

TEST_F(HoopFixture, DroppedBallLeavesItsRunnerAndFallsWithPushAndSpin) {
    engine::GameObject& runner = Make("Runner");
    runner.GetTransform().SetPosition({2, 1, 3});
    runner.GetTransform().SetEulerAngles({20, 0, 0});
    auto& ball = CarriedBall("Ball", {2, 2, 3.5f}, &runner);
    Frames(1);
    const glm::vec3 at = ball.GetTransform().Position();
    const glm::quat turned = ball.GetTransform().Rotation();

    ball.EnableRigid();
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(ball.GetTransform().Position(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(ball.GetTransform().Rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_FALSE(ball.Shape()->m_IsTrigger);
    EXPECT_FALSE(ball.Body()->IsKinematic());
    EXPECT_TRUE(ball.Body()->m_UseGravity);

    // The runner moving on no longer carries the ball.
    runner.GetTransform().SetPosition({2, 1, 10});
    Frames(1);
    const float step = 0.02f, mass = 0.6f;
    const glm::vec3 v = ball.Body()->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, -400.0f * step / mass - 9.81f * step, 0.05f);
    EXPECT_NEAR(v.z, -400.0f * step / mass, 0.05f);
    const glm::vec3 w = ball.Body()->AngularVelocity();
    EXPECT_NEAR(w.x, w.y, 1e-3f * glm::length(w));
    EXPECT_GT(w.x, 0.0f);
    EXPECT_NEAR(w.z, 0.0f, 1e-3f * glm::length(w));
}

TEST_F(HoopFixture, DroppedBallLandsAsASolidBall) {
    Floor();
    engine::GameObject& runner = Make("Runner");
    auto& ball = CarriedBall("Ball", {0, 2, 0}, &runner);
    Frames(1);
    ball.EnableRigid();
    // It meets the floor within a few steps and stays on it, where a trigger would fall through
    // (the push carries it off the floor's far edge after about 1.5 s).
    float lowest = 10.0f;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        lowest = std::min(lowest, ball.GetTransform().Position().y);
    }
    // Landing at 13 m/s sinks it a little for a step; a trigger would be far below by now.
    EXPECT_GT(lowest, 0.2f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

// A hidden ball has no body to push; it is still set up to fall as a solid ball once shown.
TEST_F(HoopFixture, BallHiddenBeforeItsFirstFrameCanStillBeDropped) {
    engine::GameObject& runner = Make("Runner");
    auto& ball = CarriedBall("Ball", {0, 2, 0}, &runner);
    ball.GetGameObject().SetActive(false);
    ball.GetGameObject().GetComponent<engine::SphereCollider>()->SetEnabled(false);
    ball.EnableRigid();
    ball.GetGameObject().SetActive(true);
    EXPECT_TRUE(ball.Shape()->IsEnabled());
    EXPECT_FALSE(ball.Shape()->m_IsTrigger);
    EXPECT_FALSE(ball.Body()->IsKinematic());
    EXPECT_TRUE(ball.Body()->m_UseGravity);
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
    Frames(10);
    EXPECT_LT(ball.Body()->Velocity().y, -1.0f);
}

}  // namespace
}  // namespace ball_test
