#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/present/camera.h"
#include "input/left_right_controls.h"
#include "input/left_right_controls_with_velocity.h"
#include "input/touch_fixture.h"

namespace input_test {
namespace {

using game::GameState;
using PlayerState = game::PlayerController::State;
using Script = engine::ScriptedInput;

/// A 100 x 200 screen under a camera looking straight down on the ground: orthographic, 5 units
/// high, so one pixel across is 0.05 world units and the screen's centre is above x = 0.
class SteeringTest : public TouchFixture {
protected:
    static constexpr float kUnitsPerPixel = 0.05f;

    SteeringTest() {
        input.SetScreen({100, 200}, {100, 200});
        world.SetScreenSize({100, 200});
    }

    void Race(GameState state = GameState::Started, PlayerState player = PlayerState::Running) {
        game::PlayerController& runner = Runner(player);
        // Well out of the way of whatever the test steers.
        runner.GetTransform().SetPosition({100, 0, -100});
        manager = &Manager(state, &runner);
    }
    engine::Camera& TopDownCamera() {
        engine::GameObject& o = Make("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({0, 10, 0});
        o.GetTransform().SetEulerAngles({90, 0, 0});
        auto& camera = Add<engine::Camera>(o);
        camera.m_Orthographic = true;
        camera.m_OrthographicSize = 5.0f;
        return camera;
    }

    game::GameManager* manager = nullptr;
};

// --- steering by position ---------------------------------------------------------------------

class LeftRightControlsTest : public SteeringTest {
protected:
    game::LeftRightControls& Steered(glm::vec3 at, float sensitivity = 10.0f, float speed = 0.0f) {
        engine::GameObject& o = Make("Steered");
        o.GetTransform().SetPosition(at);
        auto& c = Add<game::LeftRightControls>(o);
        c.m_MoveSensitivity = sensitivity;
        c.m_Speed = speed;
        return c;
    }
    static float X(const game::LeftRightControls& c) { return c.GetTransform().Position().x; }
};

TEST_F(LeftRightControlsTest, ThePressFrameOnlyRecordsAndLaterFramesFollowWithNoBorder) {
    Script script;
    script.PointerDown(0.105, {0.5f, 0.5f})
        .PointerMove(0.145, {0.7f, 0.5f})
        .PointerMove(0.185, {1.0f, 0.5f});
    Play(std::move(script));
    Race();
    auto& c = Steered({1, 2, 3});
    Frames(6);  // the press arrives in frame 6
    EXPECT_EQ(c.m_InitialTouchPosition, glm::vec3(50, 100, 0));
    EXPECT_EQ(c.m_InitialPosition, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(X(c), 1.0f);

    Frames(2);  // 20 pixels right at 10 pixels per unit
    EXPECT_FLOAT_EQ(X(c), 3.0f);
    Frames(2);  // to the screen's edge and beyond any lane
    EXPECT_FLOAT_EQ(X(c), 6.0f);
    EXPECT_EQ(c.GetTransform().Position().y, 2.0f);
    EXPECT_EQ(c.GetTransform().Position().z, 3.0f);
}

TEST_F(LeftRightControlsTest, APressBeforeTheRaceLeavesTheOldReference) {
    // Pressed before the start: nothing is recorded, so holding on steers from the zeros.
    Script script;
    script.PointerDown(0.105, {0.5f, 0.5f}).PointerMove(0.305, {0.6f, 0.5f});
    Play(std::move(script));
    Race(GameState::PreStart);
    auto& c = Steered({1, 0, 0});
    Frames(10);
    EXPECT_EQ(c.m_InitialTouchPosition, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(X(c), 1.0f);

    manager->m_GameState = GameState::Started;
    Frames(6);
    EXPECT_FLOAT_EQ(X(c), 60.0f / 10.0f + 0.0f);
}

struct GateCase {
    const char* name;
    GameState state;
    PlayerState player;
    bool drives;
};

class SteeringGateTest : public LeftRightControlsTest,
                         public ::testing::WithParamInterface<GateCase> {};

const GateCase kGates[] = {
    {"RaceOnPlayerRunning", GameState::Started, PlayerState::Running, true},
    {"BeforeTheStart", GameState::PreStart, PlayerState::Running, false},
    {"PlayerStillIdling", GameState::Started, PlayerState::Idling, false},
    {"PlayerAtTheEnd", GameState::Started, PlayerState::EndGame, false},
    {"AfterTheWin", GameState::Endgame, PlayerState::Running, false},
};

TEST_P(SteeringGateTest, DrivesForwardOnlyWhileTheRaceIsOnAndThePlayerRuns) {
    Race(GetParam().state, GetParam().player);
    auto& c = Steered({0, 0, 5}, 10.0f, 4.0f);
    Frames(25);  // 25 steps of 0.02 s at 4 units per second
    EXPECT_NEAR(c.GetTransform().Position().z, GetParam().drives ? 7.0f : 5.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Gates, SteeringGateTest, ::testing::ValuesIn(kGates),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LeftRightControlsTest, ZeroSensitivityIsRefusedAtLoadAndNeverDivides) {
    const auto& type = engine::TypeOf<game::LeftRightControls>();
    auto& c = Steered({1, 0, 0}, 0.0f);
    ASSERT_EQ(type.validate(c).size(), 1u);
    EXPECT_NE(type.validate(c)[0].find("m_MoveSensitivity"), std::string::npos);

    engine::LogCapture capture;
    Script script;
    script.PointerDrag(0.105, {0.5f, 0.5f}, {0.8f, 0.5f}, 0.2);
    Play(std::move(script));
    Race();
    Frames(20);
    EXPECT_FLOAT_EQ(X(c), 1.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "m_MoveSensitivity is 0"));

    c.m_MoveSensitivity = -10.0f;  // a mirrored control is odd but well defined
    EXPECT_TRUE(type.validate(c).empty());
}

// --- steering by velocity ---------------------------------------------------------------------

class VelocitySteeringTest : public SteeringTest {
protected:
    /// A weightless ball at `at`, steered at 5 units per second sideways (0.1 per step) in a lane
    /// of half-width 2, running 10 units per second forward.
    game::LeftRightControlsWithVelocity& Steered(glm::vec3 at) {
        engine::GameObject& o = Make("Steered");
        o.GetTransform().SetPosition(at);
        Add<engine::SphereCollider>(o).m_Radius = 0.5f;
        auto& body = Add<engine::Rigidbody>(o);
        body.m_UseGravity = false;
        auto& c = Add<game::LeftRightControlsWithVelocity>(o);
        c.m_Speed = 10.0f;
        c.m_PlatformLength = 30.0f;
        c.m_XSpeed = 5.0f;
        c.m_BorderX = 2.0f;
        return c;
    }
    static engine::Rigidbody& Body(const game::LeftRightControlsWithVelocity& c) {
        return *c.GetGameObject().GetComponent<engine::Rigidbody>();
    }
    static float X(const game::LeftRightControlsWithVelocity& c) {
        return c.GetTransform().Position().x;
    }
};

TEST_F(VelocitySteeringTest, FarTargetsAtFullLateralSpeedAndTheBorderStopsTheRunner) {
    TopDownCamera();
    // Pressed over x = 0, then the finger runs to the screen's edge: 2.5 units, beyond the lane.
    Script script;
    script.PointerDown(0.105, {0.5f, 0.5f}).PointerMove(0.145, {1.0f, 0.5f});
    Play(std::move(script));
    Race();
    auto& c = Steered({0, 0.5f, 0});
    Frames(10);
    EXPECT_FLOAT_EQ(c.m_VelocityDistance, 0.1f);
    EXPECT_NEAR(c.m_InitialTouchPosition, 0.0f, 1e-5f);
    const glm::vec3 v = Body(c).Velocity();
    EXPECT_FLOAT_EQ(v.x, 5.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 10.0f);

    Frames(30);  // 20 steps bring it to the border; it stays there while the finger goes on
    EXPECT_NEAR(X(c), 2.0f, 1e-4f);
    EXPECT_NEAR(Body(c).Velocity().x, 0.0f, 1e-2f);
}

TEST_F(VelocitySteeringTest, ATargetWithinOneStepIsReachedInThatStep) {
    TopDownCamera();
    // One pixel right of the press: a target 0.05 units away, half a step's reach.
    Script script;
    script.PointerDown(0.105, {0.5f, 0.5f}).PointerMove(0.145, {0.51f, 0.5f});
    Play(std::move(script));
    Race();
    auto& c = Steered({0, 0.5f, 0});
    Frames(8);  // the pointer arrives in frame 8, steered in its step
    EXPECT_NEAR(Body(c).Velocity().x, kUnitsPerPixel / 0.02f, 1e-2f);
    Frames(1);
    EXPECT_NEAR(X(c), kUnitsPerPixel, 1e-4f);
    Frames(5);
    EXPECT_NEAR(X(c), kUnitsPerPixel, 1e-4f);
}

TEST_F(VelocitySteeringTest, ARayIntoTheSkyReadsAsZero) {
    // A camera looking level along the track: the lower half of the screen sees the ground.
    engine::GameObject& eye = Make("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 2, -10});
    Add<engine::Camera>(eye);
    Script script;
    script.PointerDown(0.105, {0.75f, 0.2f}).PointerMove(0.145, {0.75f, 0.9f});
    Play(std::move(script));
    Race();
    auto& c = Steered({0.5f, 0.5f, 0});
    c.m_BorderX = 10.0f;
    Frames(6);
    const float groundX = c.m_InitialTouchPosition;
    ASSERT_GT(groundX, 0.1f);
    // The press frame's physics step ran before the press was recorded and steered one full
    // step toward the old reference (zeros).
    EXPECT_FLOAT_EQ(c.m_InitialPlayerPosition, 0.6f);

    // Above the horizon: the target is the press's player x minus its ground x.
    Frames(60);
    EXPECT_NEAR(X(c), 0.6f - groundX, 1e-3f);
}

struct SpeedCase {
    const char* name;
    bool useTime;
    float timePerPlatform, speed;
    float expectedSpeed, expectedTime;
};

class ForwardSpeedTest : public VelocitySteeringTest,
                         public ::testing::WithParamInterface<SpeedCase> {};

const SpeedCase kSpeeds[] = {
    {"ThirtyUnitsIn1Point5SecondsIs20", true, 1.5f, 0.0f, 20.0f, 1.5f},
    {"GivenSpeedGivesTheTimePerPlatform", false, 0.0f, 12.0f, 12.0f, 2.5f},
};

TEST_P(ForwardSpeedTest, SpeedFromPlatformLengthAndTime) {
    const SpeedCase& s = GetParam();
    Race();
    auto& c = Steered({0, 0.5f, 0});
    c.m_UseTime = s.useTime;
    c.m_TimePerPlatform = s.timePerPlatform;
    c.m_Speed = s.speed;
    Frames(3);
    EXPECT_FLOAT_EQ(c.m_Speed, s.expectedSpeed);
    EXPECT_FLOAT_EQ(c.m_TimePerPlatform, s.expectedTime);
    EXPECT_FLOAT_EQ(Body(c).Velocity().z, s.expectedSpeed);
    EXPECT_NEAR(c.GetTransform().Position().z, 3 * 0.02f * s.expectedSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ForwardSpeedTest, ::testing::ValuesIn(kSpeeds),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(VelocitySteeringTest, OutsideTheRaceTheBodyStandsStill) {
    Race(GameState::Started, PlayerState::EndGame);
    auto& c = Steered({0, 0.5f, 0});
    Body(c).SetVelocity({1, 2, 3});
    Frames(2);
    EXPECT_EQ(Body(c).Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(c.GetTransform().Position(), glm::vec3(0, 0.5f, 0));
}

struct CheckCase {
    const char* name;
    bool useTime;
    float timePerPlatform, speed, border;
    bool withBody;
    const char* problem;  // empty: accepted
};

class VelocityCheckTest : public VelocitySteeringTest,
                          public ::testing::WithParamInterface<CheckCase> {};

const CheckCase kChecks[] = {
    {"GivenSpeed", false, 0.0f, 10.0f, 2.0f, true, ""},
    {"SpeedFromTime", true, 1.5f, 0.0f, 2.0f, true, ""},
    {"ZeroTimeWithUseTime", true, 0.0f, 10.0f, 2.0f, true, "m_TimePerPlatform is 0"},
    {"ZeroSpeedWithoutUseTime", false, 1.5f, 0.0f, 2.0f, true, "m_Speed is 0"},
    {"NegativeBorder", false, 0.0f, 10.0f, -1.0f, true, "m_BorderX is negative"},
    {"NoBody", false, 0.0f, 10.0f, 2.0f, false, "no Rigidbody"},
};

TEST_P(VelocityCheckTest, DesignerValuesThatWouldDivideByZeroAreRefused) {
    const CheckCase& k = GetParam();
    engine::GameObject& o = Make("Steered");
    if (k.withBody) Add<engine::Rigidbody>(o);
    auto& c = Add<game::LeftRightControlsWithVelocity>(o);
    c.m_UseTime = k.useTime;
    c.m_TimePerPlatform = k.timePerPlatform;
    c.m_Speed = k.speed;
    c.m_PlatformLength = 30.0f;
    c.m_BorderX = k.border;
    const auto problems = engine::TypeOf<game::LeftRightControlsWithVelocity>().validate(c);
    if (std::string(k.problem).empty()) {
        EXPECT_TRUE(problems.empty());
    } else {
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(k.problem), std::string::npos) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, VelocityCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace input_test
