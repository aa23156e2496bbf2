/*
 * Checks how an Animator poses the parts named by an AnimationRig: switching and cross-fading
 * states, keeping time, handling unknown names and validating its fields. One fixture builds a
 * two-part model in code, so the expected angles can be worked out by hand; another loads the demo
 * scene and measures where the runner's hands, head and ball end up in the runner's own space.
 * Time advances through the fixture's Frames or, for the runner, through Advance on the animator
 * alone. Results are read back from the Transforms the animator writes, so a pose must have been
 * applied before it is measured.
 */
#include "engine/present/animator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/log/log.h"
#include "engine/present/animation_rig.h"
#include "present_scenes.h"
#include "support/scene_fixture.h"
#include "support/states_rig.h"

namespace engine {
namespace {

using testing_support::Move;
using testing_support::State;
using testing_support::Turn;
using testing_support::Wave;

/// A bare model with a torso and an arm, posed by a small rig: the arm held forward and down
/// ("Hold", the first state), raised ("Raise"), slumped and trembling ("Slump") or swinging
/// ("Sway").
class AnimatorStates : public testing_support::SceneFixture {
protected:
    // The root stays inactive while the components are added and filled in, so the animator first
    // becomes active with its rig, parts and states all in place.
    void SetUp() override {
        GameObject& root = Make("Model");
        arm = &Make("ArmL", &Make("Torso", &root)).GetTransform();
        // The joint sits away from its parent's origin so that a lost position would show. The
        // states only turn ArmL, so this value must survive all of them.
        arm->SetLocalPosition({-0.36f, 0.5f, 0.0f});
        root.SetActive(false);
        rig = &Add<AnimationRig>(root);
        rig->m_Parts = {"Torso", "ArmL"};
        rig->m_States = {
            State("Hold", {Wave("breath", 0.7f)},
                  {Move("Torso", {"0", "0.012 * breath", "0"}),
                   Turn("ArmL", {"-35 + 2 * breath", "0", "-12"})}),
            State("Raise", {}, {Turn("ArmL", {"-150", "0", "12"})}),
            State("Slump", {Wave("shake", 9.0f)}, {Turn("ArmL", {"-100 + 2 * shake", "0", "0"})}),
            State("Sway", {Wave("beat", 1.6f)}, {Turn("ArmL", {"0", "0", "-105 - 55 * beat"})}),
        };
        animator = &Add<Animator>(root);
        animator->m_Rig = rig;
        root.SetActive(true);
    }
    /// Where the arm's hand end points, in its parent's space.
    glm::vec3 ArmDirection() const { return arm->LocalRotation() * glm::vec3(0, -1, 0); }

    Transform* arm = nullptr;
    AnimationRig* rig = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorStates, StartsInTheDefaultStateAndPlaySwitchesAtOnce) {
    // No state was chosen on the animator, so the rig's first one is shown.
    EXPECT_EQ(animator->CurrentState(), "Hold");
    EXPECT_EQ(animator->BoundPartCount(), 2);
    const glm::vec3 holding = ArmDirection();

    animator->Play("Raise");
    EXPECT_EQ(animator->CurrentState(), "Raise");
    EXPECT_FLOAT_EQ(animator->StateWeight("Raise"), 1.0f);
    EXPECT_FLOAT_EQ(animator->StateWeight("Hold"), 0.0f);
    // Raise turns the arm -150 about x and 12 about z, so the hand's y is -cos(150) * cos(12),
    // about 0.85. Hold at rest gives -cos(35) * cos(12), about -0.80.
    EXPECT_GT(ArmDirection().y, 0.8f) << "the arm is up in the same call";
    EXPECT_LT(holding.y, 0.0f);
    EXPECT_NEAR(glm::length(arm->LocalPosition() - glm::vec3(-0.36f, 0.5f, 0.0f)), 0.0f, 1e-5f)
        << "the joint stays where the model put it";
}

TEST_F(AnimatorStates, PlayingTheStateShownKeepsItsTimeRunning) {
    animator->Play("Sway");
    Frames(10);
    const float t = animator->StateTime();
    EXPECT_NEAR(t, 10 * kFrame, 1e-4f);
    // Asking for the state already shown is not a switch: the clock stays at 0.2 s instead of
    // going back to 0, so repeated calls do not restart the motion.
    animator->Play("Sway");
    EXPECT_FLOAT_EQ(animator->StateTime(), t);
    // There is nothing to fade from when the target is already shown, so no transition may begin.
    animator->CrossFade("Sway", 0.25f);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorStates, CrossFadeWeightsGrowLinearlyOverTheFadeTime) {
    animator->CrossFade("Raise", 0.2f);
    // The target counts as the current state from the call on, even while its weight is still 0.
    EXPECT_EQ(animator->CurrentState(), "Raise");
    // frames is how many more frames to run before the check, and jump is the weight Raise should
    // then have. The running totals are 0, 2, 5, 9 and 10 frames; after 5 frames, 0.1 s of the 0.2
    // s have passed, which gives 0.5.
    struct Step {
        int frames;
        float jump;
    };
    // Frames of 0.02 s into a 0.2 s fade.
    const Step steps[] = {{0, 0.0f}, {2, 0.2f}, {3, 0.5f}, {4, 0.9f}, {1, 1.0f}};
    for (const Step& s : steps) {
        Frames(s.frames);
        EXPECT_NEAR(animator->StateWeight("Raise"), s.jump, 1e-4f)
            << "at " << animator->StateTime() << " s";
        // The two weights of a fade add up to 1, and a state outside it gets none.
        EXPECT_NEAR(animator->StateWeight("Hold"), 1.0f - s.jump, 1e-4f);
        EXPECT_FLOAT_EQ(animator->StateWeight("Slump"), 0.0f);
    }
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorStates, HalfwayThroughAFadeThePoseIsBetweenTheTwoStates) {
    const float down = ArmDirection().y;
    animator->Play("Raise");
    const float up = ArmDirection().y;
    // Going back with Play rather than a fade means the fade under test starts from Hold at full
    // weight.
    animator->Play("Hold");

    animator->CrossFade("Raise", 0.4f);
    // Ten frames are 0.2 s, half of the 0.4 s fade. The margins of 0.2 below only ask for a pose
    // clearly between the two, since blended rotations need not put the hand's height exactly in
    // the middle.
    Frames(10);
    const float halfway = ArmDirection().y;
    EXPECT_GT(halfway, down + 0.2f);
    EXPECT_LT(halfway, up - 0.2f);
}

TEST_F(AnimatorStates, AFadeThatInterruptsAnotherStartsFromThePoseShown) {
    animator->CrossFade("Raise", 0.4f);
    Frames(10);
    const glm::vec3 shown = ArmDirection();
    animator->CrossFade("Slump", 0.4f);
    // Raise was only half faded in, yet it reads 1 here: the pose on screen becomes the starting
    // side of the new fade, and its weight is counted under the state that was current when the
    // interruption came.
    EXPECT_FLOAT_EQ(animator->StateWeight("Raise"), 1.0f);
    EXPECT_FLOAT_EQ(animator->StateWeight("Slump"), 0.0f);
    // One frame is 0.02 s of 0.4 s, a twentieth of the new fade, so the arm may have moved only
    // slightly from where it was.
    Frames(1);
    EXPECT_LT(glm::length(ArmDirection() - shown), 0.15f) << "no jump back to either pose";
    // With the frame above this makes 0.42 s, just past the end of the fade.
    Frames(20);
    EXPECT_EQ(animator->CurrentState(), "Slump");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorStates, AnUnknownStateIsLoggedOnceAndChangesNothing) {
    LogCapture log;
    animator->Play("Sway");
    // The misspelling is intended. Three requests for it, through both Play and CrossFade, must
    // leave Sway current and log a single error between them.
    animator->Play("Riase");
    animator->CrossFade("Riase", 0.25f);
    animator->Play("Riase");
    EXPECT_EQ(animator->CurrentState(), "Sway");
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.find("\"Riase\"") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
    // The limit of one error counts for each name, so a second unknown name is still reported.
    animator->Play("Slumping");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Slumping\""));
}

TEST_F(AnimatorStates, ADisabledAnimatorLeavesThePartsAlone) {
    animator->Play("Sway");
    animator->SetEnabled(false);
    // Read after disabling, so it is the last pose the animator wrote. The comparison below is
    // exact, because not even a tiny change may reach the arm.
    const glm::quat held = arm->LocalRotation();
    Frames(25);
    // Play on a disabled animator only remembers the state; the parts change once it is enabled
    // again.
    animator->Play("Raise");
    EXPECT_EQ(arm->LocalRotation(), held) << "a limp ragdoll keeps its limbs";
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_GT(ArmDirection().y, 0.8f) << "enabled again, it shows the state it was told";
}

TEST_F(AnimatorStates, PartsAStateDoesNotMoveAreNotMarkedMovedEveryFrame) {
    // "Raise" turns the arm alone: the torso, and with it the arm's world placement, stays put.
    animator->Play("Raise");
    // This frame lets the pose of Raise settle on the parts before the versions are read.
    Frames(1);
    const Transform& torso = *arm->Parent();
    // PoseVersion changes when a transform's placement does, so equal numbers before and after
    // mean that nothing was moved in between.
    const std::uint64_t torsoVersion = torso.PoseVersion();
    const std::uint64_t armVersion = arm->PoseVersion();
    Frames(5);
    EXPECT_EQ(torso.PoseVersion(), torsoVersion);
    EXPECT_EQ(arm->PoseVersion(), armVersion) << "a still pose is put on the parts once";

    animator->Play("Hold");  // the torso breathes
    Frames(2);
    EXPECT_NE(torso.PoseVersion(), torsoVersion);

    // Something else moving a part the state holds still: the animator puts it back.
    animator->Play("Raise");
    Frames(1);
    const glm::vec3 rest = torso.LocalPosition();
    arm->Parent()->SetLocalPosition(rest + glm::vec3(0, 1, 0));
    // Skipping the writes of a still pose must not hide changes made from outside: within one
    // frame the torso is back at exactly its rest position.
    Frames(1);
    EXPECT_EQ(torso.LocalPosition(), rest);
}

using AnimatorDesign = testing_support::SceneFixture;

TEST_F(AnimatorDesign, SceneChecksNameAMissingRigOrAnUnknownDefaultState) {
    const auto& type = TypeOf<Animator>();
    auto& rig = Add<AnimationRig>(Make("Rig"));
    rig.m_Parts = {"Torso"};
    rig.m_States = {State("Idle")};
    Animator a;
    // Exactly one problem is expected, so the missing rig must not also bring a complaint about
    // the default state.
    ASSERT_EQ(type.validate(a).size(), 1u);
    EXPECT_NE(type.validate(a)[0].find("m_Rig"), std::string::npos);
    a.m_Rig = &rig;
    EXPECT_TRUE(type.validate(a).empty()) << "no default state is the rig's first";
    a.m_DefaultState = "Idle";
    EXPECT_TRUE(type.validate(a).empty());
    // Misspelled on purpose: the name is not among the rig's states, and the message has to quote
    // it.
    a.m_DefaultState = "Idel";
    ASSERT_EQ(type.validate(a).size(), 1u);
    EXPECT_NE(type.validate(a)[0].find("\"Idel\""), std::string::npos);
}

/// The runner of the demo scene, built from its prefab file, in each state.
class RunnerPoses : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        m_Source = present_scenes::SourceTreeScenes();
        // The world receives a bare pointer, so m_Source keeps ownership. The source has to be set
        // before the scene can be loaded by name.
        world.SetSceneSource(m_Source.get());
        ASSERT_TRUE(world.LoadSceneNow("Demo"));
        runner = &scene().FindObject("Player")->GetTransform();
        animator = runner->GetGameObject().GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Rig(), nullptr);
        // If the prefab lacked a part the rig names, the bound count would fall short of the list.
        ASSERT_EQ(animator->BoundPartCount(), static_cast<int>(animator->Rig()->m_Parts.size()));
    }
    /// A point of a part (in that part's space) in the runner's own space: x right, y up from
    /// the feet, z forward.
    glm::vec3 At(std::string_view part, glm::vec3 local = {}) const {
        // Going from part space to world space and then into the runner's space makes the result
        // independent of where the scene places or turns the runner.
        const Transform* t = Find(part);
        return runner->InverseTransformPoint(t->TransformPoint(local));
    }
    // Searches the runner and everything below it with an explicit stack. When no name matches, it
    // records a failure and returns the runner, so callers always get a usable pointer.
    const Transform* Find(std::string_view part) const {
        std::vector<Transform*> stack{runner};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->GetGameObject().Name() == part) return t;
            for (Transform* c : t->Children())
                stack.push_back(c);
        }
        ADD_FAILURE() << "no part " << part;
        return runner;
    }
    // Advances the animator directly instead of running frames, so the pose is measured without
    // stepping the rest of the demo scene.
    void Show(std::string_view state, float seconds = 0.3f) {
        animator->Play(state);
        animator->Advance(seconds);
    }
    // This point lies 0.27 ahead of HeadCentre in the head's own space, so it follows when the
    // head tilts or turns.
    glm::vec3 Face() const { return At("Head", {0.0f, 0.26f, 0.27f}); }
    glm::vec3 HeadCentre() const { return At("Head", {0.0f, 0.26f, 0.0f}); }

    std::unique_ptr<FileSceneSource> m_Source;
    Transform* runner = nullptr;
    Animator* animator = nullptr;
};

TEST_F(RunnerPoses, IdleHugsTheBallInFrontOfTheChest) {
    Show("PlayerIdle");
    const glm::vec3 ball = At("Ball");
    EXPECT_GT(ball.z, 0.25f);
    EXPECT_LT(glm::distance(At("HandL"), ball), 0.32f);
    EXPECT_LT(glm::distance(At("HandR"), ball), 0.32f);
}

TEST_F(RunnerPoses, WithoutTheBallTheArmsHangAtTheSides) {
    Show("PlayerIdleNoBall");
    for (const char* hand : {"HandL", "HandR"}) {
        EXPECT_LT(At(hand).y, At("Hips").y + 0.1f) << hand;
        // The left hand has a negative x, so the absolute value lets one bound serve both sides.
        EXPECT_GT(std::abs(At(hand).x), 0.3f) << hand;
    }
}

TEST_F(RunnerPoses, AJumpHoldsTheBallHighWithBothHands) {
    Show("PlayerJump");
    const glm::vec3 ball = At("Ball");
    // Measuring against the head rather than a fixed height means that lifting the whole body
    // cannot satisfy the check by itself.
    EXPECT_GT(ball.y, HeadCentre().y + 0.15f);
    EXPECT_GT(At("HandL").y, HeadCentre().y);
    EXPECT_GT(At("HandR").y, HeadCentre().y);
    EXPECT_LT(glm::distance(At("HandL"), ball), 0.35f);
    EXPECT_LT(glm::distance(At("HandR"), ball), 0.35f);
}

TEST_F(RunnerPoses, TheThrowPoseCocksTheBallOverTheRightShoulder) {
    Show("PlayerThrowIdle");
    const glm::vec3 ball = At("Ball");
    const glm::vec3 shoulder = At("ArmR");
    EXPECT_GT(ball.x, 0.15f);
    EXPECT_GT(ball.y, shoulder.y + 0.3f);
    EXPECT_LT(glm::distance(At("HandR"), ball), 0.32f);
    EXPECT_GT(At("HandL").z, 0.3f) << "the other hand points ahead";
}

TEST_F(RunnerPoses, CryingPutsBothHandsAtTheFaceAndShakes) {
    Show("Cry");
    EXPECT_LT(glm::distance(At("HandL"), Face()), 0.3f);
    EXPECT_LT(glm::distance(At("HandR"), Face()), 0.3f);
    const glm::vec3 before = Face();
    // Both readings of Face are in the runner's space, so the distance is the head's movement
    // relative to the runner within 1/36 s.
    animator->Advance(1.0f / 36.0f);
    EXPECT_GT(glm::distance(Face(), before), 0.01f) << "sobbing moves the head";
}

TEST_F(RunnerPoses, DancingSwingsTheArmsAboveTheHeadInTurn) {
    Show("Dance", 0.0f);
    // The starting values lie beyond the heights expected of the hands, so the first sample
    // replaces them. The 40 steps of 0.025 s then cover one second of the dance.
    float highestLeft = -1.0f, highestRight = -1.0f, lowestLeft = 10.0f;
    for (int i = 0; i < 40; ++i) {
        animator->Advance(0.025f);
        highestLeft = std::max(highestLeft, At("HandL").y);
        highestRight = std::max(highestRight, At("HandR").y);
        lowestLeft = std::min(lowestLeft, At("HandL").y);
    }
    EXPECT_GT(highestLeft, HeadCentre().y);
    EXPECT_GT(highestRight, HeadCentre().y);
    EXPECT_GT(highestLeft - lowestLeft, 0.4f) << "the arms move with the beat";
}

}  // namespace
}  // namespace engine
