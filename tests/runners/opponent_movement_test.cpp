/*
 * Tests how a computer runner leans in the air and how it behaves when someone wins. While the
 * race is on, the opponent turns from its current angle to one between two bounds in a fixed time,
 * then begins again with whatever bounds are set by then. The tests pin the bounds together to
 * make the target known, turn gravity off and read the lean from the transform. The finish tests
 * raise the shared win events by hand and check the body, the ball and the pose; the last table
 * runs the component's own validation.
 */
#include "runners/opponent_movement.h"

#include <glm/gtc/quaternion.hpp>

#include "ball/end_trigger.h"
#include "engine/log/log.h"
#include "engine/scene/euler.h"
#include "runner_fixture.h"

namespace runners_test {
namespace {

using game::OpponentMovement;

class OpponentTest : public RunnerFixture {
protected:
    /// The opponent hanging in the air (no gravity) with lean bounds [lo, hi] and sweeps of
    /// `sweep` seconds; the manager starts in `state`.
    OpponentMovement& Opponent(float lo, float hi, float sweep,
                               GameState state = GameState::Started) {
        manager = &MakeManager(state);
        parts = WholeRunner("Opponent", {3, 5, 0}, false);
        parts.body->m_UseGravity = false;
        auto& o = Add<OpponentMovement>(*parts.root);
        // The bounds and the sweep time are set before any frame runs, so the first sweep already
        // uses them.
        o.m_ForwardJumpMinAngle = lo;
        o.m_ForwardJumpMaxAngle = hi;
        o.m_RotateSpeed = sweep;
        return o;
    }
    /// The lean about x in degrees, read as a signed angle.
    float Lean() const {
        // Tilting by an angle a about x takes up to (0, cos a, sin a), so atan2(z, y) gives a back
        // with its sign: a turn read as 350 in Euler angles is -10 here.
        const glm::vec3 up = parts.root->GetTransform().Up();
        return glm::degrees(std::atan2(up.z, up.y));
    }

    game::GameManager* manager = nullptr;
    Parts parts;
};

// --- the lean sweeps ------------------------------------------------------------------------

class SweepTiming : public OpponentTest, public ::testing::WithParamInterface<float> {};

TEST_P(SweepTiming, ASweepTakesItsTimeWhateverTheFrameRateAndEndsExactlyOnTarget) {
    const float dt = GetParam();
    // Equal bounds leave 40 as the one possible target.
    Opponent(40, 40, 0.5f);
    float startedAt = -1.0f, reachedAt = -1.0f, leanAtHalf = 0.0f;
    for (int i = 0; i < static_cast<int>(1.0f / dt); ++i) {
        world.Frame(dt);
        const float t = static_cast<float>(world.GetClock().Time());
        if (startedAt < 0) startedAt = t;  // the sweep begins in the first frame of the race
        // Overwritten in each frame up to a quarter of a second, so it ends as the lean of the
        // last frame within the first half.
        if (t - startedAt <= 0.25f) leanAtHalf = Lean();
        if (reachedAt < 0 && std::abs(parts.root->GetTransform().EulerAngles().x - 40) < 1e-3f)
            reachedAt = t;
    }
    ASSERT_GE(reachedAt, 0.0f);
    // Arrival can be seen only at a frame, so it may be off by one frame time.
    EXPECT_NEAR(reachedAt - startedAt, 0.5f, dt + 1e-4f);
    // Linear in time: about half-way at half time (the body trails its move by a step).
    EXPECT_NEAR(leanAtHalf, 20.0f, 40.0f * (2 * dt + 0.02f) / 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SweepTiming, ::testing::Values(0.01f, 0.02f, 0.05f));

TEST_F(OpponentTest, DoesNotLeanBeforeTheRaceAndStartsOnItsFirstFrame) {
    Opponent(30, 30, 0.2f, GameState::PreStart);
    Seconds(1.0);
    EXPECT_NEAR(Lean(), 0.0f, 1e-3f);
    manager->m_GameState = GameState::Started;
    // The 0.2 s sweep is over by now, and the next runs from 30 to 30, so the lean holds still.
    Seconds(0.3);
    EXPECT_NEAR(Lean(), 30.0f, 1e-2f);
}

TEST_F(OpponentTest, AfterASweepToANegativeAngleTheNextTurnsTheLongWayRound) {
    Opponent(-10, -10, 0.2f);
    // Ten steps of the sweep, from the first frame of the race, and the frame that ends it.
    Seconds(0.24);
    EXPECT_NEAR(parts.root->GetTransform().EulerAngles().x, 350.0f, 1e-2f);  // read back
    // The next sweep runs from 350 to -10: through the runner standing on its head.
    float lowestUp = 1.0f;
    // Going from 350 to -10 covers 360 degrees in ten frames, 36 a frame. The fifth step is at
    // 170, where up.y is -0.985, while a turn the short way would never leave the upright.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        lowestUp = std::min(lowestUp, parts.root->GetTransform().Up().y);
    }
    EXPECT_LT(lowestUp, -0.9f);
    Seconds(0.02);
    EXPECT_NEAR(Lean(), -10.0f, 1e-2f);
}

TEST_F(OpponentTest, ClearingCanJumpStopsTheLeanOnlyAtTheEndOfTheSweepUnderWay) {
    OpponentMovement& o = Opponent(40, 40, 0.4f);
    Seconds(0.2);
    const float midway = Lean();
    // About 20 degrees is expected here; the bounds prove that a sweep is really under way before
    // jumping is switched off.
    ASSERT_GT(midway, 5.0f);
    ASSERT_LT(midway, 35.0f);
    parts.hit->m_CanJump = false;
    // New bounds: a sweep that still ran would now turn the runner to -20.
    o.m_ForwardJumpMinAngle = o.m_ForwardJumpMaxAngle = -20;
    // Three frames are 0.06 s, about 6 degrees at 100 degrees a second: clearly more than 1, yet
    // well short of the target.
    Frames(3);
    EXPECT_GT(Lean(), midway + 1.0f) << "the sweep goes on turning";
    EXPECT_LT(Lean(), 38.0f) << "at its own pace";
    // This brings the total to 0.42 s, just past the end of the 0.4 s sweep.
    Seconds(0.16);
    EXPECT_NEAR(Lean(), 40.0f, 1e-2f) << "the sweep under way finished";
    Seconds(2.0);
    EXPECT_NEAR(Lean(), 40.0f, 1e-2f) << "and no sweep after it moved the runner";
}

TEST_F(OpponentTest, WhileJumpingIsAllowedSweepsFollowOneAnotherTowardNewAngles) {
    OpponentMovement& o = Opponent(40, 40, 0.2f);
    Seconds(0.3);
    // The second sweep began at 0.2 s and still heads for 40. The one after it, from 0.4 s to 0.6
    // s, is the first to use -20.
    o.m_ForwardJumpMinAngle = o.m_ForwardJumpMaxAngle = -20;
    Seconds(0.6);
    EXPECT_NEAR(Lean(), -20.0f, 1e-2f);
}

TEST_F(OpponentTest, ASweepTimeOfZeroLeansOncePerFrameInsteadOfHanging) {
    engine::LogCapture capture;
    Opponent(10, 20, 0.0f);
    // Getting past this line is part of the test, since a sweep that took no time could repeat
    // forever within one frame.
    Frames(5);
    const float lean = Lean();
    EXPECT_GE(lean, 10.0f - 1e-3f);
    EXPECT_LE(lean, 20.0f + 1e-3f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "m_RotateSpeed"));
}

// --- the finish ----------------------------------------------------------------------------

TEST_F(OpponentTest, APlayerWinFreezesTheOpponentInMidAir) {
    Opponent(20, 30, 0.3f);
    // Gravity is back on, so staying in place later is due to the freeze.
    parts.body->m_UseGravity = true;
    parts.body->m_CollisionDetection = engine::CollisionDetection::Continuous;
    Seconds(0.2);
    game::EndTrigger::OnPlayerWin.Raise({0, 0, 80}, 1.0f);
    const glm::vec3 at = parts.root->GetTransform().Position();
    EXPECT_FALSE(parts.hit->m_CanJump);
    EXPECT_TRUE(parts.body->IsKinematic());
    EXPECT_EQ(parts.body->m_CollisionDetection, engine::CollisionDetection::Discrete);
    Seconds(1.0);
    ExpectNear(parts.root->GetTransform().Position(), at, 1e-3f);
    EXPECT_EQ(parts.ball->GetTransform().Parent(), &parts.root->GetTransform());
}

TEST_F(OpponentTest, WinningCarriesItToItsMarkFacingBackAndItDancesThere) {
    Opponent(20, 40, 0.3f);
    Seconds(0.1);  // a sweep is under way and keeps turning the body
    // The arguments are the mark and the travel time. The runner ends 1.5 above the mark, which is
    // why y is 1.5 below.
    game::EndTrigger::OnOpponentWin.Raise({-2, 0, 60}, 1.0f);
    EXPECT_FALSE(parts.hit->m_CanJump);
    EXPECT_TRUE(parts.body->IsKinematic());
    EXPECT_EQ(parts.ball->GetTransform().Parent(), nullptr) << "the ball is dropped";
    EXPECT_FALSE(parts.ball->Body()->IsKinematic());
    Seconds(0.9);
    EXPECT_NE(parts.animator->CurrentState(), "Dance");

    // Together with the 0.9 s above this makes 1.04 s, just past the arrival.
    Seconds(0.14);
    ExpectNear(parts.root->GetTransform().Position(), {-2, 1.5f, 60}, 1e-3f);
    EXPECT_EQ(parts.animator->CurrentState(), "Dance");
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // the two agree.
    const float alignment =
        std::abs(glm::dot(parts.root->GetTransform().Rotation(), engine::EulerToQuat({0, 180, 0})));
    EXPECT_NEAR(alignment, 1.0f, 1e-4f);
    // Another second would show a leftover sweep turning the runner away from its pose.
    Seconds(1.0);
    EXPECT_NEAR(
        std::abs(glm::dot(parts.root->GetTransform().Rotation(), engine::EulerToQuat({0, 180, 0}))),
        1.0f, 1e-4f);
}

TEST_F(OpponentTest, ADisabledOpponentAnswersNoFinish) {
    OpponentMovement& o = Opponent(20, 30, 0.3f);
    // The opponent goes through one enabled frame first, so disabling it has to undo its listening
    // to the finish.
    Frames(1);
    o.SetEnabled(false);
    game::EndTrigger::OnOpponentWin.Raise({0, 0, 60}, 1.0f);
    game::EndTrigger::OnPlayerWin.Raise({0, 0, 60}, 1.0f);
    EXPECT_TRUE(parts.hit->m_CanJump);
    EXPECT_FALSE(parts.body->IsKinematic());
}

// --- the scene checker -----------------------------------------------------------------------

struct SweepCheck {
    float sweep;
    bool accepted;
};

class SweepTimeCheck : public OpponentTest, public ::testing::WithParamInterface<SweepCheck> {};

TEST_P(SweepTimeCheck, ASweepTimeOfZeroOrLessIsALevelError) {
    OpponentMovement& o = Opponent(10, 20, GetParam().sweep, GameState::PreStart);
    // The check is reached through the type's description and returns one text per problem; no
    // frame is run for it.
    const auto problems = engine::TypeOf<OpponentMovement>().validate(o);
    EXPECT_EQ(problems.empty(), GetParam().accepted);
    for (const std::string& p : problems)
        EXPECT_NE(p.find("m_RotateSpeed"), std::string::npos) << p;
}

INSTANTIATE_TEST_SUITE_P(Values, SweepTimeCheck,
                         ::testing::Values(SweepCheck{0.0f, false}, SweepCheck{-1.0f, false},
                                           SweepCheck{0.01f, true}, SweepCheck{2.0f, true}));

}  // namespace
}  // namespace runners_test
