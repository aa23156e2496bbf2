/*
 * Checks how a camera rig trails a target through the physics steps. Setting the target records
 * the rig's offset from it, and a step then moves the rig by the smoothing fraction toward target
 * plus offset, with the target's movement counted on the chosen axes. Tests therefore choose axes,
 * set the target, move it and run frames, in that order; moving the target first would change the
 * offset. The last test leaves the target to the rig, which takes the player from the game manager
 * in its first frame.
 */
#include "camera/follow_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "runners/player_controller.h"
#include "support/scene_fixture.h"

namespace camera_test {
namespace {

// Compares by straight-line distance, so the tolerance covers the three axes together and not one
// at a time.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// With the target at the origin, this start position is also the offset that the rig records.
constexpr glm::vec3 kRigStart{0.0f, 5.0f, -10.0f};

/// A rig five up and ten behind a target at the origin. There is no game manager, so the rig
/// finds no player before its first frame and waits to be given a target.
class FollowPlayerTest : public testing_support::SceneFixture {
protected:
    FollowPlayerTest() {
        // Cleared before the rig is made, so a manager left by another test can't hand it a
        // player.
        game::GameManager::Instance.Reset();
        target = &Make("Target").GetTransform();
        engine::GameObject& rigObject = Make("Rig");
        rigObject.GetTransform().SetPosition(kRigStart);
        rig = &Add<game::FollowPlayer>(rigObject);
    }
    // One test here adds a manager of its own, so the shared instance is cleared again on the way
    // out.
    ~FollowPlayerTest() override { game::GameManager::Instance.Reset(); }

    glm::vec3 RigAt() const { return rig->GetTransform().Position(); }

    engine::Transform* target = nullptr;
    game::FollowPlayer* rig = nullptr;
};

struct StepCase {
    const char* name;
    bool x, y, z;
    // Fraction of the remaining gap closed in one step; the table shows that values above 1 act as
    // 1 and values below 0 as 0.
    float lerp;
    /// The rig after one physics step, the target having moved to (2, 1, 6).
    glm::vec3 expected;
};

class FollowStepTest : public FollowPlayerTest, public ::testing::WithParamInterface<StepCase> {};

// Follow position: target + (0, 5, -10) on the followed axes, (0, 5, -10) on the others.
const StepCase kStepCases[] = {
    {"DownTheTrackOnlyTenPercent", false, false, true, 0.1f, {0.0f, 5.0f, -9.4f}},
    {"SideAndUpHalfway", true, true, false, 0.5f, {1.0f, 5.5f, -10.0f}},
    {"AllAxesRigidly", true, true, true, 1.0f, {2.0f, 6.0f, -4.0f}},
    {"SmoothingAboveOneIsRigid", true, true, true, 2.5f, {2.0f, 6.0f, -4.0f}},
    {"ZeroSmoothingStandsStill", true, true, true, 0.0f, kRigStart},
    {"NegativeSmoothingStandsStill", true, true, true, -0.5f, kRigStart},
    {"NoAxesStaysPut", false, false, false, 1.0f, kRigStart},
};

TEST_P(FollowStepTest, MovesTheRigTowardTheFollowPosition) {
    const StepCase& c = GetParam();
    rig->SetFollowCondition(c.x, c.y, c.z);
    // The target is still at the origin here, which fixes the offset at (0, 5, -10) before the
    // move below.
    rig->SetFollowTarget(*target, c.lerp);
    target->SetPosition({2.0f, 1.0f, 6.0f});
    Frames(1);
    // Following z alone at 0.1, the rig heads from z = -10 to 6 - 10 = -4 and covers a tenth of
    // those 6 units, reaching -9.4. Following x and y at 0.5, it goes halfway to (2, 6), which is
    // (1, 5.5).
    ExpectNear(RigAt(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FollowStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FollowPlayerTest, SmoothingIsAFractionPerPhysicsStep) {
    rig->SetFollowCondition(false, false, true);
    rig->SetFollowTarget(*target, 0.1f);
    target->SetPosition({0.0f, 0.0f, 10.0f});
    // Five frames of 0.04 s are ten physics steps: the gap shrinks to 0.9^10 of itself.
    Frames(5, 0.04f);
    // The follow position is 10 - 10 = 0 and the rig starts 10 short of it. Ten steps leave 10 *
    // 0.9^10, about 3.49, so z is near -3.49. Smoothing once per frame would leave 10 * 0.9^5,
    // about 5.9.
    EXPECT_NEAR(RigAt().z, 0.0f - 10.0f * std::pow(0.9f, 10.0f), 1e-3f);
}

TEST_F(FollowPlayerTest, UnfollowedAxesAreDrawnBackToWhereTheTargetWasSet) {
    rig->SetFollowCondition(false, false, true);
    rig->SetFollowTarget(*target, 0.5f);
    // Moved after the offset was taken, so x and y are now 4 away from their resting values of 0
    // and 5. At 0.5 one step removes half of that, giving 2 and 7.
    rig->GetTransform().SetPosition({4.0f, 9.0f, -10.0f});
    Frames(1);
    ExpectNear(RigAt(), {2.0f, 7.0f, -10.0f});
}

TEST_F(FollowPlayerTest, NewAxisFollowsFromTheNextStepWithTheOldOffset) {
    rig->SetFollowCondition(false, false, true);
    rig->SetFollowTarget(*target, 1.0f);
    target->SetPosition({3.0f, 0.0f, 2.0f});
    Frames(1);
    // The target's x of 3 is ignored while that axis is off; z follows rigidly to 2 - 10 = -8.
    ExpectNear(RigAt(), {0.0f, 5.0f, -8.0f});

    rig->SetFollowCondition(true, false, true);
    // The rig is really 3 to the side of the target by now, so an unchanged offset shows that
    // switching axes doesn't measure it again.
    ExpectNear(rig->VectorDifference(), {0.0f, 5.0f, -10.0f});
    Frames(1);
    ExpectNear(RigAt(), {3.0f, 5.0f, -8.0f});
}

TEST_F(FollowPlayerTest, DisabledFollowDoesNotFightTimedMoves) {
    rig->SetFollowCondition(true, true, true);
    rig->SetFollowTarget(*target, 1.0f);
    // With smoothing at 1 an active follow would pull the rig back to (0, 5, -10) in each step and
    // undo the tween. Disabling stops the movement but keeps the target.
    rig->DisableFollow();
    world.GetTweens().Move(rig->GetTransform(), {7.0f, 7.0f, 7.0f}, 0.2f);
    Seconds(0.3);
    ExpectNear(RigAt(), {7.0f, 7.0f, 7.0f});
    EXPECT_EQ(rig->FollowTarget(), target);

    // Following again takes the offset afresh, from where the move left the rig.
    rig->SetFollowTarget(*target, 1.0f);
    target->SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    // The new offset is (7, 7, 7) from a target at the origin, so moving the target to x = 1 takes
    // the rig to x = 8.
    ExpectNear(RigAt(), {8.0f, 7.0f, 7.0f});
}

TEST_F(FollowPlayerTest, DestroyedTargetLeavesTheRigWhereItIs) {
    rig->SetFollowCondition(true, true, true);
    rig->SetFollowTarget(*target, 0.5f);
    target->SetPosition({2.0f, 1.0f, 6.0f});
    // Destruction waits for the end of the frame, so this frame's step still follows.
    scene().Destroy(target->GetGameObject());
    Frames(1);
    // One step at 0.5 toward (2, 6, -4) gives (1, 5.5, -7). Later frames must neither go on to the
    // follow position nor read the destroyed transform.
    const glm::vec3 halfway = RigAt();
    Frames(3);
    ExpectNear(RigAt(), halfway);
    EXPECT_EQ(rig->FollowTarget(), nullptr);
}

TEST_F(FollowPlayerTest, FirstFrameTargetsThePlayerWithTheDesignersValues) {
    engine::GameObject& playerObject = Make("Player");
    playerObject.GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    auto& player = Add<game::PlayerController>(playerObject);
    auto& manager = Add<game::GameManager>(Make("GameManager"));
    // The rig reaches the player through the manager, so this link has to be in place before the
    // first frame.
    manager.Player = &player;

    engine::GameObject& rigObject = Make("LevelRig");
    rigObject.GetTransform().SetPosition({1.0f, 4.0f, -6.0f});
    auto& levelRig = Add<game::FollowPlayer>(rigObject);
    // Set after the component was added, which works because the rig reads its values in its first
    // frame.
    levelRig.m_FollowZAxis = true;
    levelRig.m_LerpTime = 1.0f;
    Frames(1);
    EXPECT_EQ(levelRig.FollowTarget(), &playerObject.GetTransform());
    // The rig at (1, 4, -6) less the player at (1, 1, 0).
    ExpectNear(levelRig.VectorDifference(), {0.0f, 3.0f, -6.0f});

    playerObject.GetTransform().SetPosition({3.0f, 2.0f, 10.0f});
    Frames(1);
    // Only z is followed: 10 - 6 = 4, while x and y keep their starting values although the player
    // moved on both.
    ExpectNear(rigObject.GetTransform().Position(), {1.0f, 4.0f, 4.0f});
}

}  // namespace
}  // namespace camera_test
