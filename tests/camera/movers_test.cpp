/*
 * Tests the small components that move objects, bend time and switch objects off, by running
 * counted frames and comparing exact positions or scales. MoveAtoB travels to a target either
 * through a rigidbody's velocity or by writing the transform, and the two modes end a trip
 * differently. TimeScaleController eases the world clock in real time, and SlowMotionToggle drives
 * it. DisableInTime waits, shrinks and deactivates its object. Designer values are set after a
 * component is added and before the first frame that uses them, and the validators are called
 * directly to show which values are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "camera/disable_in_time.h"
#include "camera/move_a_to_b.h"
#include "camera/slow_motion_toggle.h"
#include "camera/time_scale_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/scene_fixture.h"

namespace {

class MoversTest : public testing_support::SceneFixture {
protected:
    MoversTest() : physics(world) {}
    ~MoversTest() override {
        // This body runs before the members are destroyed, so the test's scene is replaced while
        // the physics system still exists.
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
    }

    engine::Transform& Target(glm::vec3 at) {
        engine::GameObject& o = Make("Target");
        o.GetTransform().SetPosition(at);
        return o.GetTransform();
    }
    /// A weightless ball at `at` moving toward `target`.
    game::MoveAtoB& Mover(glm::vec3 at, engine::Transform& target, bool useRigidbody) {
        engine::GameObject& o = Make("Mover");
        o.GetTransform().SetPosition(at);
        if (useRigidbody) {
            // The body and its collider exist only in velocity mode; transform mode is tested on a
            // bare object.
            Add<engine::SphereCollider>(o).m_Radius = 0.25f;
            Add<engine::Rigidbody>(o).m_UseGravity = false;
        }
        auto& m = Add<game::MoveAtoB>(o);
        m.m_MoveTarget = &target;
        m.m_UseRigidbody = useRigidbody;
        // Set last, and no frame runs in here, so a test can still choose speed or time before the
        // first step.
        m.m_StartMoving = true;
        return m;
    }
    static glm::vec3 At(const game::MoveAtoB& m) { return m.GetTransform().Position(); }

    engine::PhysicsSystem physics;
};

// --- MoveAtoB ---------------------------------------------------------------------------------

struct TripCase {
    const char* name;
    bool useRigidbody;
};

class TripTest : public MoversTest, public ::testing::WithParamInterface<TripCase> {};

const TripCase kTrips[] = {{"ByVelocity", true}, {"ByTransform", false}};

TEST_P(TripTest, TenUnitsInTwoSecondsIsFiveUnitsPerSecond) {
    auto& m = Mover({0, 1, 0}, Target({0, 1, 10}), GetParam().useRigidbody);
    m.m_UseTime = true;
    m.m_MoveTime = 2.0f;
    Frames(1);
    // The first step derives the speed from the distance: 10 units / 2 s = 5. Direction is kept as
    // a unit vector, and m_VelocityDistance is the length of one 0.02 s step, 5 * 0.02 = 0.1.
    EXPECT_FLOAT_EQ(m.m_Speed, 5.0f);
    EXPECT_EQ(m.m_Velocity, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(m.m_VelocityDistance, 0.1f);
    Frames(49);
    // 50 steps of 0.1 in all, half of the trip, so the mover must still be running.
    EXPECT_NEAR(At(m).z, 5.0f, 1e-3f);
    EXPECT_TRUE(m.m_StartMoving);
}

INSTANTIATE_TEST_SUITE_P(Modes, TripTest, ::testing::ValuesIn(kTrips),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(MoversTest, ByVelocityTheLastStepLandsOnTheTargetAndStops) {
    // 1.05 units at 0.1 a step: ten full steps, one of 0.05, then arrival.
    auto& m = Mover({0, 1, 0}, Target({0, 1, 1.05f}), true);
    m.m_Speed = 5.0f;
    Frames(11);
    EXPECT_NEAR(At(m).z, 1.05f, 1e-4f);
    // The last 0.05 units in a 0.02 s step need a speed of 2.5, which keeps the body from
    // overshooting.
    EXPECT_NEAR(m.m_Speed, 2.5f, 1e-2f);  // the reduced speed is kept
    EXPECT_TRUE(m.m_StartMoving);
    // Arrival is noticed one step after the body reaches the target, and that step clears the
    // velocity so the body doesn't drift on.
    Frames(1);
    EXPECT_FALSE(m.m_StartMoving);
    EXPECT_EQ(m.GetComponent<engine::Rigidbody>()->Velocity(), glm::vec3(0.0f));
    // The time comes from the full distance and the first speed, 0.21 s, and isn't worked out
    // again when the speed drops.
    EXPECT_FLOAT_EQ(m.m_MoveTime, 1.05f / 5.0f);
}

TEST_F(MoversTest, ByVelocityATargetWithinOneHundredthStopsInTheFirstStep) {
    auto& m = Mover({0, 1, 0}, Target({0.005f, 1, 0}), true);
    m.m_Speed = 5.0f;
    Frames(1);
    EXPECT_FALSE(m.m_StartMoving);
    EXPECT_EQ(m.GetComponent<engine::Rigidbody>()->Velocity(), glm::vec3(0.0f));
    // The position is exactly unchanged: a target this close counts as reached, and the mover
    // isn't moved onto it.
    EXPECT_EQ(At(m), glm::vec3(0, 1, 0));
}

TEST_F(MoversTest, ByVelocityABodyPushedOffItsLineKeepsItsFirstDirection) {
    auto& m = Mover({0, 1, 0}, Target({0, 1, 2}), true);
    m.m_Speed = 5.0f;
    Frames(2);
    // Pushed sideways after two steps, at z = 0.2. The direction was fixed at the start, so the
    // body never comes near enough to the target to arrive.
    m.GetTransform().SetPosition(At(m) + glm::vec3(1, 0, 0));
    Frames(30);  // passes beside the target and goes on along +z
    EXPECT_TRUE(m.m_StartMoving);
    EXPECT_NEAR(At(m).x, 1.0f, 1e-3f);
    // 30 more steps at 0.1 add about 3 units, well past the target's z of 2.
    EXPECT_GT(At(m).z, 2.5f);
}

TEST_F(MoversTest, ByTransformItStopsOneStepAfterPassingAndIsNotSnapped) {
    // 1.05 units at 0.1 a step: the eleventh step passes the target by 0.05, the twelfth stops.
    auto& m = Mover({0, 1, 0}, Target({0, 1, 1.05f}), false);
    m.m_Speed = 5.0f;
    Frames(11);
    // Transform mode takes full steps to the end: 11 * 0.1 = 1.1, beyond the target at 1.05.
    // Velocity mode would have shortened the eleventh step.
    EXPECT_NEAR(At(m).z, 1.1f, 1e-4f);
    EXPECT_TRUE(m.m_StartMoving);
    Frames(1);
    EXPECT_FALSE(m.m_StartMoving);
    // More frames show that the overshoot stays; nothing pulls the object back to 1.05.
    Frames(5);
    EXPECT_NEAR(At(m).z, 1.1f, 1e-4f);
}

TEST_F(MoversTest, ByTransformAlreadyOnTheTargetNeverMovesAndNeverStops) {
    auto& m = Mover({2, 1, 3}, Target({2, 1, 3}), false);
    m.m_Speed = 5.0f;
    Frames(10);
    // There is no direction to a target at zero distance, so the velocity is zero and the target
    // is never passed. In this mode passing it is what ends the trip, so m_StartMoving stays true.
    EXPECT_EQ(m.m_Velocity, glm::vec3(0.0f));
    EXPECT_TRUE(m.m_StartMoving);
    EXPECT_EQ(At(m), glm::vec3(2, 1, 3));
}

TEST_F(MoversTest, NotStartedStaysPut) {
    auto& m = Mover({0, 1, 0}, Target({0, 1, 10}), false);
    m.m_Speed = 5.0f;
    m.m_StartMoving = false;
    Frames(10);
    EXPECT_EQ(At(m), glm::vec3(0, 1, 0));
}

struct MoverCheck {
    const char* name;
    bool useTime;
    float moveTime, speed;
    bool useRigidbody, hasBody;
    // Text expected inside the single reported problem; empty when the values must be accepted.
    const char* problem;
};

class MoverCheckTest : public MoversTest, public ::testing::WithParamInterface<MoverCheck> {};

const MoverCheck kMoverChecks[] = {
    {"SpeedGiven", false, 0.0f, 5.0f, false, false, ""},
    {"TimeGiven", true, 2.0f, 0.0f, true, true, ""},
    {"ZeroTimeWithUseTime", true, 0.0f, 5.0f, false, false, "m_MoveTime is 0"},
    {"ZeroSpeedWithoutUseTime", false, 2.0f, 0.0f, false, false, "m_Speed is 0"},
    {"RigidbodyModeWithoutABody", false, 0.0f, 5.0f, true, false, "no Rigidbody"},
};

// Speed and time are derived from each other by division, so the value given by the designer must
// not be zero. The derived one may be: TimeGiven passes with speed 0. Rigidbody mode also needs a
// body on the same object.
TEST_P(MoverCheckTest, ValuesThatWouldDivideByZeroAreRefused) {
    const MoverCheck& k = GetParam();
    engine::GameObject& o = Make("Mover");
    if (k.hasBody) Add<engine::Rigidbody>(o);
    auto& m = Add<game::MoveAtoB>(o);
    m.m_UseTime = k.useTime;
    m.m_MoveTime = k.moveTime;
    m.m_Speed = k.speed;
    m.m_UseRigidbody = k.useRigidbody;
    // The validator is called directly, with no frame run, so bad values are reported before any
    // movement.
    const auto problems = engine::TypeOf<game::MoveAtoB>().validate(m);
    if (std::string(k.problem).empty()) {
        EXPECT_TRUE(problems.empty());
    } else {
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(k.problem), std::string::npos) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, MoverCheckTest, ::testing::ValuesIn(kMoverChecks),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- TimeScaleController ----------------------------------------------------------------------

/// Frames of 1/64 s, so half a second of real time is exactly 32 frames.
class TimeScaleTest : public MoversTest {
protected:
    // A power of two is exact in a float, so adding up ticks brings no rounding error and a change
    // ends on a predictable frame.
    static constexpr float kTick = 1.0f / 64.0f;
    // Spends the controller's first frame here, so the ticks counted in a test start at its own
    // call.
    TimeScaleTest() : controller(Add<game::TimeScaleController>(Make("Time"))) { Frames(1, kTick); }
    float Scale() const { return world.GetClock().TimeScale(); }
    game::TimeScaleController& controller;
};

TEST_F(TimeScaleTest, HalfWayThroughTheSmoothstepAtHalfTime) {
    controller.ChangeTimeScale(0.5f, 1.0f);
    Frames(16, kTick);  // t = 0.25: s = 0.15625
    // Smoothstep is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and the scale has
    // gone that share of the way from 1 to 0.5.
    EXPECT_FLOAT_EQ(Scale(), 1.0f - 0.5f * 0.15625f);
    Frames(16, kTick);  // real time, though the scale has been falling meanwhile
    EXPECT_FLOAT_EQ(Scale(), 0.75f);
    Frames(32, kTick);  // t = 1 exactly is still eased
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_TRUE(controller.Changing());
    // A change ends in the first frame beyond its duration, so a one-second change takes 64 frames
    // to reach the target and one more to finish.
    Frames(1, kTick);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(controller.Changing());
}

TEST_F(TimeScaleTest, AskingForTheScaleInForceCancelsWhereItStands) {
    controller.ChangeTimeScale(0.5f, 1.0f);
    Frames(32, kTick);
    ASSERT_FLOAT_EQ(Scale(), 0.75f);
    // The scale is exactly 0.75 at this point, so the request has nothing to ease. It drops the
    // running change instead of letting it go on to 0.5.
    controller.ChangeTimeScale(0.75f, 1.0f);
    EXPECT_FALSE(controller.Changing());
    Frames(64, kTick);
    EXPECT_FLOAT_EQ(Scale(), 0.75f);
}

TEST_F(TimeScaleTest, ZeroDurationAppliesTheTargetInTheNextStep) {
    controller.ChangeTimeScale(0.2f, 0.0f);
    // The call only stores the request; the clock is written in the next frame, even when the
    // duration is zero.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Frames(1, kTick);
    EXPECT_FLOAT_EQ(Scale(), 0.2f);
    EXPECT_FALSE(controller.Changing());
}

struct RefusedChange {
    const char* name;
    float target, duration;
    const char* message;
};

class RefusedChangeTest : public TimeScaleTest,
                          public ::testing::WithParamInterface<RefusedChange> {};

const RefusedChange kRefused[] = {
    {"NegativeDuration", 0.5f, -1.0f, "duration -1 s must be 0 or more"},
    {"NegativeTarget", -0.5f, 1.0f, "target -0.5 must be a time scale"},
};

TEST_P(RefusedChangeTest, IsAnErrorAndChangesNothing) {
    controller.ChangeTimeScale(0.5f, 1.0f);
    Frames(32, kTick);
    // Capturing starts after the valid request, so the error found can only come from the refused
    // one.
    engine::LogCapture capture;
    controller.ChangeTimeScale(GetParam().target, GetParam().duration);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().message));
    EXPECT_TRUE(controller.Changing());  // the change under way goes on
    Frames(40, kTick);
    // 32 + 40 frames are more than the 65 that the first change needs, so it must have ended at
    // its own target of 0.5.
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedChangeTest, ::testing::ValuesIn(kRefused),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TimeScaleTest, TheToggleEasesIntoSlowMotionAndBack) {
    auto& toggle = Add<game::SlowMotionToggle>(Make("Button"));
    toggle.m_Controller = &controller;
    toggle.m_SlowScale = 0.25f;
    toggle.m_Duration = 0.5f;
    toggle.Toggle();
    // Half a second is 32 frames, and one more ends the change, so the second toggle starts from a
    // finished one.
    Frames(33, kTick);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
    toggle.Toggle();
    Frames(33, kTick);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// --- DisableInTime ----------------------------------------------------------------------------

TEST_F(MoversTest, ShrinksAfterItsDelayThenDeactivatesAndDoesItAgainWhenReenabled) {
    // Made inactive so the designer values are in place when it is first enabled.
    engine::GameObject& o = Make("Puff");
    o.SetActive(false);
    auto& d = Add<game::DisableInTime>(o);
    d.m_DisableTime = 0.4f;
    d.m_ShrinkTime = 0.2f;
    o.SetActive(true);

    // Just short of the 0.4 s delay, so the scale must be untouched.
    Seconds(0.38);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f));
    // 0.5 s in total, 0.1 s into the 0.2 s shrink. The wide bounds below allow for frame rounding
    // and for the shape of the easing.
    Seconds(0.12);  // about half way through the shrink
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_GT(o.GetTransform().LocalScale().x, 0.2f);
    EXPECT_LT(o.GetTransform().LocalScale().x, 0.8f);
    // 0.64 s in total, past the 0.6 s that delay and shrink take together.
    Seconds(0.14);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.0f));

    // Enabled again: still at scale zero, and gone again after the delay and the shrink.
    o.SetActive(true);
    // Still within the new delay. The object is active but invisible, because enabling it doesn't
    // restore the scale; whoever reuses it must do that.
    Seconds(0.3);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.0f));
    Seconds(0.34);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(MoversTest, NegativeTimesAreRefusedAtLoad) {
    auto& d = Add<game::DisableInTime>(Make("Puff"));
    const auto& type = engine::TypeOf<game::DisableInTime>();
    // The default values must pass, so that the problem found below comes from the negative time
    // alone.
    EXPECT_TRUE(type.validate(d).empty());
    d.m_ShrinkTime = -0.5f;
    ASSERT_EQ(type.validate(d).size(), 1u);
    EXPECT_NE(type.validate(d)[0].find("m_ShrinkTime"), std::string::npos);
}

}  // namespace
