/*
 * Covers what the player's runner does at the finish and on a bounce. The finish table raises the
 * win or lose event by hand with a mark and a travel time, then looks at three moments: right
 * after the event, half-way, and just after arrival. Two further tests raise the bounce event
 * directly and check that a disabled player has stopped listening.
 */
#include "runners/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "ball/end_trigger.h"
#include "engine/scene/euler.h"
#include "runner_fixture.h"

namespace runners_test {
namespace {

using game::PlayerController;

constexpr float kMoveTime = 1.0f;

struct FinishCase {
    const char* name;
    bool won;
    float startHeight;
    // The pose's final turn in degrees, reached from the lean of 25 that the test gives the
    // runner.
    glm::vec3 endAngles;
    const char* finalState;
    // Whether the ball is still a child of the runner right after the event.
    bool keepsBall;
    HapticKind pulse;
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

class FinishTable : public RunnerFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTable, CarriesTheCharacterAboveItsEndMarkAndTakesTheFinalPose) {
    const FinishCase& c = GetParam();
    MakeManager(GameState::Started);
    Parts p = WholeRunner("Player", {1, c.startHeight, 30}, true);
    p.root->GetTransform().SetEulerAngles({25, 0, 0});
    // Collision mode and state are set to values other than those expected later, so a finish that
    // left them alone would fail.
    p.body->m_CollisionDetection = engine::CollisionDetection::Continuous;
    auto* player = p.root->GetComponent<PlayerController>();
    player->m_State = PlayerController::State::Running;
    Frames(1);
    // Earlier pulses are dropped so that the finish alone accounts for the one counted below.
    feltHaptics->Clear();

    const glm::vec3 endMark{2, 0, 50};
    if (c.won)
        game::EndTrigger::OnPlayerWin.Raise(endMark, kMoveTime);
    else
        game::EndTrigger::OnPlayerLose.Raise(endMark, kMoveTime);

    EXPECT_EQ(player->m_State, PlayerController::State::EndGame);
    EXPECT_TRUE(p.body->IsKinematic());
    EXPECT_EQ(p.body->m_CollisionDetection, engine::CollisionDetection::Discrete);
    ASSERT_EQ(feltHaptics->Pulses().size(), 1u);
    EXPECT_EQ(feltHaptics->Pulses()[0].kind, c.pulse);
    EXPECT_EQ(p.ball->GetTransform().Parent() == &p.root->GetTransform(), c.keepsBall);

    Seconds(kMoveTime / 2);
    // From {1, 4, 30} the middle is {1.5, 2.75, 40}. The runner is fastest here, covering about
    // 0.63 in z per 0.02 s frame, so a tolerance of 0.05 also catches a move that is one frame
    // late.
    const glm::vec3 halfway = p.root->GetTransform().Position();
    // The in-out sine is at one half at half time.
    ExpectNear(halfway, (glm::vec3(1, c.startHeight, 30) + glm::vec3(2, 1.5f, 50)) * 0.5f, 0.05f);
    EXPECT_NE(p.animator->CurrentState(), c.finalState);

    Seconds(kMoveTime / 2 + 0.02);
    ExpectNear(p.root->GetTransform().Position(), {2, 1.5f, 50}, 1e-3f);
    const float alignment =
        std::abs(glm::dot(p.root->GetTransform().Rotation(), engine::EulerToQuat(c.endAngles)));
    EXPECT_NEAR(alignment, 1.0f, 1e-4f);
    EXPECT_EQ(p.animator->CurrentState(), c.finalState);
    EXPECT_TRUE(p.animator->IsInTransition()) << "faded into, not switched";
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, FinishTable,
    ::testing::Values(
        FinishCase{"WonFromABounce",
                   true,
                   4.0f,
                   {0, 0, 0},
                   "PlayerThrowIdle",
                   true,
                   HapticKind::RigidImpact},
        FinishCase{"WonFromTheGround",
                   true,
                   1.0f,
                   {0, 0, 0},
                   "PlayerThrowIdle",
                   true,
                   HapticKind::RigidImpact},
        FinishCase{"LostFacingBack", false, 4.0f, {0, 180, 0}, "Cry", false, HapticKind::Failure}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RunnerFixture, APlayerBounceStopsTheSpinAndPulses) {
    MakeManager(GameState::Started);
    Parts p = WholeRunner("Player", {0, 5, 0}, true);
    p.body->m_UseGravity = false;
    Frames(1);
    p.body->SetAngularVelocity({0, 200, 0});
    Frames(1);
    // Raising the event skips the collision handler, which clears the spin itself, so the stop
    // seen here is the player's own answer.
    p.hit->OnHit.Raise();
    Frames(1);
    ExpectNear(p.body->AngularVelocity(), glm::vec3(0.0f), 1e-3f);
    EXPECT_EQ(Pulses(HapticKind::RigidImpact), 1);
}

TEST_F(RunnerFixture, ADisabledPlayerNoLongerAnswersTheFinish) {
    MakeManager(GameState::Started);
    Parts p = WholeRunner("Player", {0, 5, 0}, true);
    auto* player = p.root->GetComponent<PlayerController>();
    Frames(1);
    // Counted relative to the start because the runner's animation also listens to this event.
    const std::size_t bounceHandlers = p.hit->OnHit.HandlerCount();
    player->SetEnabled(false);
    EXPECT_EQ(p.hit->OnHit.HandlerCount(), bounceHandlers - 1);
    game::EndTrigger::OnPlayerWin.Raise({0, 0, 50}, 1.0f);
    game::EndTrigger::OnPlayerLose.Raise({0, 0, 50}, 1.0f);
    // The state was never set in this test, so Idling is simply what it started with.
    EXPECT_EQ(player->m_State, PlayerController::State::Idling);
    EXPECT_FALSE(p.body->IsKinematic());
}

}  // namespace
}  // namespace runners_test
