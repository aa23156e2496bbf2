/*
 * Tests the part of a runner that answers dunks and bounces with animation, ball, haptics and
 * camera shake. Most tests hang a runner in the air and raise its dunk or hit event by hand, so
 * the timing is known exactly: a dunk hides the ball at once and brings it back a second later,
 * while a bounce switches to the jump immediately. Others mix these with a loss or with disabling
 * the component. The last two reach the same events through physics, with a hoop in the ball's
 * path and a floor under two runners.
 */
#include "runners/players_root.h"

#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "ball/end_trigger.h"
#include "runner_fixture.h"

namespace runners_test {
namespace {

class PlayersRootTest : public RunnerFixture {
protected:
    /// A runner hanging in the air before the race, with the camera rig and the manager.
    Parts Hanging(bool player) {
        cam = &CameraRig();
        Parts p = WholeRunner(player ? "Player" : "Opponent", {0, 5, 0}, player);
        p.body->m_UseGravity = false;
        MakeManager(GameState::Started);
        Frames(1);
        return p;
    }
    // Reads the rig's first child in local space, so movement of the rig itself does not count as
    // shaking. It is zero at rest.
    glm::vec3 ShakenOffset() const { return cam->GetTransform().GetChild(0)->LocalPosition(); }

    game::FollowPlayer* cam = nullptr;
};

struct DunkCase {
    const char* name;
    bool player;
    // Both runners go through the same dunk; the pulse and the shake are expected for the player
    // alone.
    int heavyPulses;
    bool shakes;
    friend void PrintTo(const DunkCase& c, std::ostream* os) { *os << c.name; }
};

class DunkTable : public PlayersRootTest, public ::testing::WithParamInterface<DunkCase> {};

TEST_P(DunkTable, HidesTheBallAndHandsItBackOneSecondLater) {
    const DunkCase& c = GetParam();
    Parts p = Hanging(c.player);
    engine::GameObject& ball = p.ball->GetGameObject();

    p.ball->OnDunk.Raise({0, 6, 0});
    EXPECT_EQ(p.animator->CurrentState(), "PlayerIdleNoBall");
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), c.heavyPulses);

    float largestShake = 0.0f;
    for (int i = 0; i < 45; ++i) {  // 0.9 s
        Frames(1);
        // The offset swings and dies away, so the largest value over the whole wait is kept and
        // not the last one.
        largestShake = std::max(largestShake, glm::length(ShakenOffset()));
    }
    EXPECT_EQ(largestShake > 0.05f, c.shakes) << "largest offset " << largestShake;
    EXPECT_LT(largestShake, 0.5f * 1.8f);
    ExpectNear(ShakenOffset(), glm::vec3(0.0f), 1e-4f);  // the shake ended where it began
    EXPECT_FALSE(ball.ActiveSelf());

    // 0.9 s and 0.12 s make 1.02 s, just past the moment the ball is due back.
    Seconds(0.12);
    EXPECT_TRUE(ball.ActiveSelf());
    EXPECT_EQ(&ball.GetTransform().Parent()->GetGameObject(), p.root);
    EXPECT_EQ(p.animator->CurrentState(), "PlayerIdle");
    EXPECT_TRUE(p.animator->IsInTransition()) << "faded into, not switched";
}

INSTANTIATE_TEST_SUITE_P(Runners, DunkTable,
                         ::testing::Values(DunkCase{"Player", true, 1, true},
                                           DunkCase{"Opponent", false, 0, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PlayersRootTest, EveryBounceSwitchesToTheJumpAtOnceEvenAfterTheNewBallFade) {
    Parts p = Hanging(true);
    p.hit->OnHit.Raise();
    EXPECT_EQ(p.animator->CurrentState(), "PlayerJump");
    p.ball->OnDunk.Raise({0, 6, 0});
    Seconds(0.5);
    // This bounce must not cancel the wait for the new ball: 0.5 s and 0.52 s add up to 1.02 s,
    // and the ball's fade to idle still comes.
    p.hit->OnHit.Raise();  // a bounce between the dunk and the new ball
    EXPECT_EQ(p.animator->CurrentState(), "PlayerJump");
    Seconds(0.52);
    EXPECT_EQ(p.animator->CurrentState(), "PlayerIdle");
    // No frame has run since the idle fade was seen, so the jump arrives in the middle of it and
    // has to cut it off.
    p.hit->OnHit.Raise();
    EXPECT_EQ(p.animator->CurrentState(), "PlayerJump");
    EXPECT_FALSE(p.animator->IsInTransition());
}

TEST_F(PlayersRootTest, ADunkJustBeforeALossStillBringsTheDroppedBallBack) {
    Parts p = Hanging(true);
    engine::GameObject& ball = p.ball->GetGameObject();
    p.ball->OnDunk.Raise({0, 6, 0});
    Seconds(0.4);
    // The finish move lasts 2 s, so it is still going on when the ball returns at 1.02 s.
    game::EndTrigger::OnPlayerLose.Raise({0, 0, 20}, 2.0f);
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr) << "the loss drops the ball";
    Seconds(0.62);
    EXPECT_TRUE(ball.ActiveSelf());
    // The ball becomes visible again but stays where it was dropped, unlike after an ordinary
    // dunk, where it is back under the runner.
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
}

TEST_F(PlayersRootTest, ADisabledRunnerLeavesTheBallAndTheBounceAlone) {
    Parts p = Hanging(false);
    p.playersRoot->SetEnabled(false);
    // On an opponent this component is the one listener to both events, so disabling it leaves
    // none.
    EXPECT_EQ(p.ball->OnDunk.HandlerCount(), 0u);
    EXPECT_EQ(p.hit->OnHit.HandlerCount(), 0u);
    p.ball->OnDunk.Raise({0, 6, 0});
    EXPECT_TRUE(p.ball->GetGameObject().ActiveSelf());
    EXPECT_EQ(p.animator->CurrentState(), "PlayerIdle");
}

TEST_F(PlayersRootTest, ABallCarriedThroughATrackHoopIsDunkedAndComesBack) {
    Parts p = Hanging(true);
    engine::GameObject& hoopObject = Make("Hoop");
    // The hoop is assembled while switched off and activated once its mesh, dunk position and
    // falling ball are assigned.
    hoopObject.SetActive(false);
    hoopObject.SetTag("Hoop");
    hoopObject.GetTransform().SetPosition({0, 6.5f, 3});
    Add<engine::BoxCollider>(hoopObject).m_Size = {3, 2, 0.2f};
    auto& hoop = Add<game::BasketballHoop>(hoopObject);
    hoop.m_HoopMesh = &Make("Mesh", &hoopObject);
    engine::GameObject& centre = Make("Centre", &hoopObject);
    hoop.m_DunkPosition = &centre.GetTransform();
    engine::GameObject& falling = Make("FallingBall", &hoopObject);
    falling.SetActive(false);
    Add<engine::SphereCollider>(falling).m_Radius = 0.25f;
    Add<engine::Rigidbody>(falling);
    hoop.m_Basketball = &Add<game::BasketballDunked>(falling);
    hoopObject.SetActive(true);
    Frames(1);

    // The runner is pushed 0.2 a frame toward the hoop at z = 3, no more than the depth of the
    // hoop's box, so the ball cannot jump over it. Thirty steps reach z = 6, and the loop ends as
    // soon as the ball is hidden.
    for (int i = 0; i < 30 && p.ball->GetGameObject().ActiveSelf(); ++i) {
        p.root->GetTransform().SetPosition(p.root->GetTransform().Position() +
                                           glm::vec3(0, 0, 0.2f));
        Frames(1);
    }
    EXPECT_FALSE(p.ball->GetGameObject().ActiveSelf());
    EXPECT_EQ(p.animator->CurrentState(), "PlayerIdleNoBall");
    EXPECT_FALSE(hoop.m_HoopMesh->ActiveSelf()) << "the hoop broke";
    // A single pulse shows that passing through the hoop counted as one dunk.
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), 1);
    Seconds(1.02);
    EXPECT_TRUE(p.ball->GetGameObject().ActiveSelf());
}

TEST_F(PlayersRootTest, BouncesOnTheFloorPlayTheJumpAndPulseOnlyForThePlayer) {
    Floor();
    MakeManager(GameState::PreStart);
    Parts player = WholeRunner("Player", {-3, 1.2f, 0}, true);
    Parts opponent = WholeRunner("Opponent", {3, 1.2f, 0}, false);
    // Before the race the pre-jump power is the one that throws, so it is the one set on both
    // runners.
    for (Parts* p : {&player, &opponent})
        p->hit->m_PreJumpPower = 200.0f;
    int playerBounces = 0;
    player.hit->OnHit.Add(this, [&playerBounces] { ++playerBounces; });
    // Long enough to fall from 1.2 and bounce once. The assertion fixes the count at one, so the
    // single pulse below belongs to the player, although the opponent has jumped too.
    Seconds(0.3);
    ASSERT_EQ(playerBounces, 1);
    EXPECT_EQ(player.animator->CurrentState(), "PlayerJump");
    EXPECT_EQ(opponent.animator->CurrentState(), "PlayerJump");
    EXPECT_EQ(Pulses(HapticKind::RigidImpact), 1);
    player.hit->OnHit.Remove(this);
}

}  // namespace
}  // namespace runners_test
