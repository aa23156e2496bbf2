#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/scene/euler.h"
#include "input/rotate_controller.h"
#include "input/slide_controller.h"
#include "input/touch_fixture.h"

namespace input_test {
namespace {

using game::GameState;
using PlayerState = game::PlayerController::State;
using Script = engine::ScriptedInput;

/// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

/// What the slide detector told its listeners.
struct SlideLog {
    SlideLog() {
        game::SlideController::OnInitialValue.Add(this, [this] { ++starts; });
        game::SlideController::OnSlide.Add(this,
                                           [this](glm::vec2 d) { displacements.push_back(d); });
    }
    ~SlideLog() {
        game::SlideController::OnInitialValue.Remove(this);
        game::SlideController::OnSlide.Remove(this);
    }
    int starts = 0;
    std::vector<glm::vec2> displacements;
};

class SlideRotationTest : public TouchFixture {
protected:
    /// A lean and a turn to one side, so a turn about the world x axis would show.
    static constexpr glm::vec3 kStartPose{10.0f, 30.0f, 0.0f};

    /// Race on, player running and leaning by the slide; the detector on its own object.
    void Race(GameState state = GameState::Started,
              PlayerState playerState = PlayerState::Running) {
        player = &Runner(playerState);
        player->GetTransform().SetEulerAngles(kStartPose);
        rotate = &Add<game::RotateController>(player->GetGameObject());
        manager = &Manager(state, player);
        slide = &Add<game::SlideController>(Make("Slide"));
    }
    engine::Rigidbody& Body() { return *player->GetGameObject().GetComponent<engine::Rigidbody>(); }
    /// Degrees the body has turned about its own x axis since the start pose, signed; NaN when
    /// the turn is about some other axis.
    float TurnedAboutLocalX() {
        const glm::quat start = engine::EulerToQuat(kStartPose);
        const glm::quat turn = glm::inverse(start) * player->GetTransform().Rotation();
        const glm::vec3 axisPart{turn.x, turn.y, turn.z};
        if (std::abs(axisPart.y) > 1e-4f || std::abs(axisPart.z) > 1e-4f) return NAN;
        return glm::degrees(2.0f * std::atan2(axisPart.x, turn.w));
    }

    game::PlayerController* player = nullptr;
    game::RotateController* rotate = nullptr;
    game::GameManager* manager = nullptr;
    game::SlideController* slide = nullptr;
};

struct SlideCase {
    const char* name;
    glm::vec2 from, to;
    /// The displacement the detector reports once the finger has arrived.
    glm::vec2 displacement;
};

class SlideMappingTest : public SlideRotationTest,
                         public ::testing::WithParamInterface<SlideCase> {};

// The default screen is 1080 x 1920 pixels; both axes are measured in screen widths.
const SlideCase kSlideCases[] = {
    {"FullWidthToTheRightTurns500", {0.0f, 0.5f}, {1.0f, 0.5f}, {500.0f, 0.0f}},
    {"HalfWidthToTheLeftTurnsBack250", {0.75f, 0.5f}, {0.25f, 0.5f}, {-250.0f, 0.0f}},
    {"VerticalSlideTurnsNothing", {0.5f, 0.2f}, {0.5f, 0.8f}, {0.0f, 0.6f * 1920 / 1080 * 500}},
    {"DiagonalTurnsByItsAcrossPartOnly",
     {0.4f, 0.25f},
     {0.6f, 0.75f},
     {100.0f, 0.5f * 1920 / 1080 * 500}},
};

TEST_P(SlideMappingTest, DisplacementAndLeanFollowTheFinger) {
    const SlideCase& c = GetParam();
    Script script;
    script.Down(0.105, 0, c.from).Move(0.145, 0, c.to).Up(0.245, 0);
    Play(std::move(script));
    Race();
    SlideLog log;
    Frames(14);

    EXPECT_EQ(log.starts, 1);
    // Frame 7 rests where the finger went down, frames 8 to 12 at the end point.
    ASSERT_EQ(log.displacements.size(), 6u);
    EXPECT_NEAR(log.displacements.front().x, 0.0f, 1e-3f);
    EXPECT_NEAR(log.displacements.back().x, c.displacement.x, 0.05f);
    EXPECT_NEAR(log.displacements.back().y, c.displacement.y, 0.05f);
    EXPECT_NEAR(slide->m_InitialTouchPosition.x, c.from.x, 1e-3f);
    EXPECT_NEAR(slide->m_InitialTouchPosition.y, c.from.y * 1920 / 1080, 1e-3f);

    // 500 degrees is more than a whole turn: compare rotations, not angles.
    const glm::quat expected =
        engine::EulerToQuat(kStartPose) * engine::EulerToQuat({c.displacement.x, 0.0f, 0.0f});
    EXPECT_LT(AngleBetween(player->GetTransform().Rotation(), expected), 0.05f);
    EXPECT_NEAR(rotate->m_CurrentRotationX, rotate->m_InitialRotationX + c.displacement.x, 0.05f);
    EXPECT_NEAR(rotate->m_InitialRotationX, kStartPose.x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideMappingTest, ::testing::ValuesIn(kSlideCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SlideRotationTest, TurnsAboutTheBodysOwnAxis) {
    Script script;
    script.Down(0.105, 0, {0.5f, 0.5f}).Move(0.145, 0, {0.6f, 0.5f});
    Play(std::move(script));
    Race();
    Frames(12);
    EXPECT_NEAR(TurnedAboutLocalX(), 50.0f, 0.05f);
}

TEST_F(SlideRotationTest, RestingFingerReissuesAZeroTurnThatStopsTheSpin) {
    Script script;
    script.Down(0.105, 0, {0.5f, 0.5f}).Move(0.145, 0, {0.6f, 0.5f}).Up(0.405, 0);
    Play(std::move(script));
    Race();
    SlideLog log;
    Frames(10);
    const std::size_t before = log.displacements.size();

    // Something spins the runner between frames; the next resting frame clears the spin.
    Body().SetAngularVelocity({0.0f, 0.0f, 90.0f});
    Frames(1);
    ASSERT_EQ(log.displacements.size(), before + 1);
    EXPECT_EQ(log.displacements.back(), log.displacements[before - 1]);
    EXPECT_NEAR(glm::length(Body().AngularVelocity()), 0.0f, 1e-4f);

    // One step of the spin went in before the clear; from then on the lean holds still.
    const glm::quat held = player->GetTransform().Rotation();
    Frames(5);
    EXPECT_LT(AngleBetween(player->GetTransform().Rotation(), held), 1e-3f);
    EXPECT_NEAR(rotate->m_CurrentRotationX, kStartPose.x + 50.0f, 1e-3f);
}

TEST_F(SlideRotationTest, SecondFingerIsIgnored) {
    Script script;
    script.Down(0.105, 0, {0.5f, 0.5f})
        .Down(0.145, 1, {0.1f, 0.5f})
        .Move(0.185, 1, {0.9f, 0.5f})
        .Up(0.305, 1)
        .Up(0.345, 0);
    Play(std::move(script));
    Race();
    SlideLog log;
    Frames(20);
    EXPECT_EQ(log.starts, 1);
    ASSERT_FALSE(log.displacements.empty());
    for (glm::vec2 d : log.displacements)
        EXPECT_EQ(d, glm::vec2(0.0f));
    EXPECT_NEAR(TurnedAboutLocalX(), 0.0f, 1e-3f);
}

struct GateCase {
    const char* name;
    GameState state;
    PlayerState playerState;
};

class SlideGateTest : public SlideRotationTest, public ::testing::WithParamInterface<GateCase> {};

const GateCase kGateCases[] = {
    {"BeforeTheRace", GameState::PreStart, PlayerState::Running},
    {"PlayerIdling", GameState::Started, PlayerState::Idling},
    {"PlayerAtTheEnd", GameState::Started, PlayerState::EndGame},
    {"RaceLost", GameState::Fail, PlayerState::Running},
    {"FinalThrow", GameState::Endgame, PlayerState::Running},
};

TEST_P(SlideGateTest, NothingIsRaisedOrRecorded) {
    Script script;
    script.Down(0.105, 0, {0.3f, 0.5f}).Move(0.145, 0, {0.9f, 0.5f}).Up(0.205, 0);
    Play(std::move(script));
    Race(GetParam().state, GetParam().playerState);
    SlideLog log;
    Frames(12);
    EXPECT_EQ(log.starts, 0);
    EXPECT_TRUE(log.displacements.empty());
    EXPECT_EQ(slide->m_InitialTouchPosition, glm::vec2(0.0f));
    EXPECT_NEAR(TurnedAboutLocalX(), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Gates, SlideGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SlideRotationTest, NoManagerMeansNoSlide) {
    Script script;
    script.Down(0.105, 0, {0.3f, 0.5f}).Move(0.145, 0, {0.9f, 0.5f});
    Play(std::move(script));
    player = &Runner(PlayerState::Running);
    Add<game::SlideController>(Make("Slide"));
    SlideLog log;
    Frames(10);
    EXPECT_EQ(log.starts + log.displacements.size(), 0u);
}

TEST_F(SlideRotationTest, TouchFromBeforeTheRaceCountsFromTheOriginAtOnce) {
    Script script;
    script.Down(0.105, 0, {0.2f, 0.5f}).Move(0.225, 0, {0.3f, 0.5f});
    Play(std::move(script));
    Race(GameState::PreStart);
    SlideLog log;
    Frames(10);
    manager->m_GameState = GameState::Started;
    Frames(6);
    EXPECT_EQ(log.starts, 0);
    ASSERT_FALSE(log.displacements.empty());
    // Never recorded a start, so 0.3 screen widths from (0, 0); y is half the height.
    EXPECT_NEAR(log.displacements.back().x, 150.0f, 0.05f);
    EXPECT_NEAR(TurnedAboutLocalX(), 150.0f, 0.05f);
}

TEST_F(SlideRotationTest, FramesFasterThanPhysicsStepsLoseNoTurn) {
    // Two frames per physics step: both frames' turns must reach the body.
    Script script;
    script.Drag(0.105, 0, {0.2f, 0.5f}, {0.5f, 0.5f}, 0.2);
    Play(std::move(script));
    Race();
    SlideLog log;
    Frames(40, 0.01f);
    ASSERT_FALSE(log.displacements.empty());
    const float last = log.displacements.back().x;
    EXPECT_GT(last, 100.0f);
    EXPECT_NEAR(TurnedAboutLocalX(), last, 0.05f);
}

TEST_F(SlideRotationTest, DisabledRotatorStopsListening) {
    Script script;
    script.Down(0.105, 0, {0.5f, 0.5f}).Move(0.145, 0, {0.7f, 0.5f});
    Play(std::move(script));
    Race();
    rotate->SetEnabled(false);
    EXPECT_FALSE(game::SlideController::OnSlide.HasHandlerOf(rotate));
    EXPECT_FALSE(game::SlideController::OnInitialValue.HasHandlerOf(rotate));
    Frames(12);
    EXPECT_NEAR(TurnedAboutLocalX(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace input_test
