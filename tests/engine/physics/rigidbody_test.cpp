/*
 * Drives Rigidbody through whole scene frames and compares the resulting velocities, poses and log
 * messages with values worked out by hand. A test typically builds its objects, sets fields, and
 * runs a frame or two so that the bodies exist, then makes the change under test and runs further
 * frames before reading the result. Forces and teleports take effect in the next step, so the
 * order of calls between two frames is part of what is tested. Expected values assume a step of
 * 0.02 s unless a test sets the clock otherwise.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

// Gravity along y in m/s^2; one step of 0.02 s adds -0.1962 m/s.
constexpr float kG = -9.81f;

struct ForceCase {
    const char* name;
    float mass;
    // Given both to the clock and to Frames, so that one frame makes exactly one step.
    float stepSeconds;
    std::vector<glm::vec3> forces;  // added one after another before the same step
    bool useGravity;
};

class RigidbodyForceLawTest : public PhysicsSceneTest,
                              public ::testing::WithParamInterface<ForceCase> {};

// Three frames: the first gives the ball its body, the second applies the forces, and the third
// shows that nothing of them is left over.
TEST_P(RigidbodyForceLawTest, VelocityChangesByForceTimesStepOverMassInTheNextStepOnly) {
    const ForceCase& c = GetParam();
    world.GetClock().SetFixedDeltaTime(c.stepSeconds);
    GameObject& ball = Ball({0, 100, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    // Written straight to the field after the component was added but before the first frame.
    rb.m_Mass = c.mass;
    rb.SetUseGravity(c.useGravity);
    Frames(1, c.stepSeconds);
    const glm::vec3 start(1.0f, -2.0f, 0.5f);
    // Replaces whatever speed gravity gave the ball in the first frame, so the sum below starts
    // from a known value.
    rb.SetVelocity(start);

    glm::vec3 total(0.0f);
    for (const glm::vec3& f : c.forces) {
        rb.AddForce(f);
        total += f;
    }
    EXPECT_EQ(rb.Velocity(), start) << "a force waits for the next step";

    Frames(1, c.stepSeconds);
    const glm::vec3 gravityStep =
        c.useGravity ? glm::vec3(0, kG * c.stepSeconds, 0) : glm::vec3(0.0f);
    // For "Bounce", y is -2 + 280 * 0.02 / 1 - 0.1962 = 3.4038 m/s.
    const glm::vec3 expected = start + total * c.stepSeconds / c.mass + gravityStep;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(rb.Velocity()[axis], expected[axis], 1e-4f);

    Frames(1, c.stepSeconds);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(rb.Velocity()[axis], expected[axis] + gravityStep[axis], 1e-4f)
            << "the force acted for one step only";
    }
    // The transform was written from the body.
    EXPECT_EQ(ball.GetTransform().Position(), rb.Position());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RigidbodyForceLawTest,
    ::testing::Values(ForceCase{"Bounce", 1.0f, 0.02f, {{0, 280, 0}}, true},
                      ForceCase{
                          "HeavyForwardMassSetAfterCreation", 4.0f, 0.02f, {{0, 100, 300}}, true},
                      ForceCase{"LightSidewaysNoGravity", 0.25f, 0.02f, {{-10, 0, 3}}, false},
                      ForceCase{"TwoForcesAddUp", 2.0f, 0.02f, {{0, 50, 0}, {0, 30, 20}}, true},
                      ForceCase{"ShorterStepOfTheClock", 1.0f, 0.01f, {{0, 280, 0}}, true}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Changes that make a new body under a Rigidbody at the next step, followed in the same call by
// a push, as a held ball is let go.
struct RebuildCase {
    const char* name;
    bool heldKinematic;
    // A plain function pointer, so the lambdas in the table may capture nothing and get all they
    // touch as arguments.
    void (*change)(GameObject& ball, SphereCollider& shape, Rigidbody& rb);
};

class RigidbodyRebuildTest : public PhysicsSceneTest,
                             public ::testing::WithParamInterface<RebuildCase> {};

// The change and the pushes come with no frame between them, so velocity, force and torque are all
// given while the old body is still in place and must be carried over to its replacement.
TEST_P(RigidbodyRebuildTest, APushGivenBeforeTheBodyIsRebuiltActsOnTheNewBody) {
    const RebuildCase& c = GetParam();
    GameObject& ball = Ball({0, 100, 0});
    auto& shape = *ball.GetComponent<SphereCollider>();
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.m_Mass = 2.0f;
    // Without drag the spin after one step is exactly torque * time / inertia.
    rb.m_AngularDrag = 0.0f;
    rb.m_IsKinematic = c.heldKinematic;
    shape.m_IsTrigger = true;
    Frames(1);

    c.change(ball, shape, rb);
    rb.SetVelocity({0, 0, 3});
    rb.AddForce({0, -500, -250});
    rb.AddTorque({1, 0, 0});
    Frames(1);
    const float h = 0.02f;
    // Mass is 2, so y is -500 * 0.02 / 2 - 0.1962 = -5.1962 m/s. Along z the push takes 2.5 from
    // the 3 m/s set before it, leaving 0.5.
    EXPECT_NEAR(rb.Velocity().y, -500 * h / 2 + kG * h, 1e-3f);
    EXPECT_NEAR(rb.Velocity().z, 3 - 250 * h / 2, 1e-3f) << "the motion carries on as well";
    // A solid sphere: I = 2/5 m r^2 = 0.2; so 1 N m for 0.02 s gives 0.1 rad/s.
    EXPECT_NEAR(rb.AngularVelocity().x, glm::degrees(0.1f), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RigidbodyRebuildTest,
    ::testing::Values(RebuildCase{"TriggerTurnsSolid", false,
                                  [](GameObject&, SphereCollider& shape, Rigidbody&) {
                                      shape.m_IsTrigger = false;
                                  }},
                      RebuildCase{"HeldTriggerLetGo", true,
                                  [](GameObject&, SphereCollider& shape, Rigidbody& rb) {
                                      shape.m_IsTrigger = false;
                                      rb.SetKinematic(false);
                                  }}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

class KeptGroupTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

// The carrier reaches up to y = 6 and the ball spans 5.5 to 6.1, so the two overlap when the ball
// turns solid and dynamic. Gravity is off, so a rise can only come from the contact between them.
TEST_P(KeptGroupTest, ABodyLetGoInsideItsCarrierStaysInItsGroupOnlyWhenItKeepsIt) {
    const bool keep = GetParam();
    GameObject& carrier = Box("Carrier", {0, 5, 0}, {1, 2, 1});
    Add<Rigidbody>(carrier).m_IsKinematic = true;
    GameObject& ball = Ball({0, 5.8f, 0}, 0.3f);
    ball.GetTransform().SetParent(&carrier.GetTransform(), true);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.m_IsKinematic = true;
    rb.m_UseGravity = false;
    ball.GetComponent<SphereCollider>()->m_IsTrigger = true;
    Frames(2);

    // Asked for while the ball still hangs under the carrier, before it is unparented and made
    // solid and dynamic.
    if (keep) rb.KeepCollisionGroup();
    ball.GetTransform().SetParent(nullptr, true);
    ball.GetComponent<SphereCollider>()->m_IsTrigger = false;
    rb.SetKinematic(false);
    Frames(5);
    const float risen = ball.GetTransform().Position().y - 5.8f;
    if (keep)
        EXPECT_NEAR(risen, 0.0f, 1e-4f);
    else
        EXPECT_GT(risen, 0.1f) << "pushed out of the carrier it is inside";
}

INSTANTIATE_TEST_SUITE_P(Groups, KeptGroupTest, ::testing::Bool(), [](const auto& paramInfo) {
    return paramInfo.param ? "Kept" : "OwnGroup";
});

TEST_F(PhysicsSceneTest, StepLengthFollowsTheClockWhileRunning) {
    GameObject& ball = Ball({0, 100, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Frames(1);
    world.GetClock().SetFixedDeltaTime(0.005f);
    rb.AddForce({0, 0, 100});
    Frames(1, 0.005f);
    // The default mass is 1, so the push gives 100 * 0.005 = 0.5 m/s. The position already moves
    // by that new speed in the same step: 0.5 * 0.005 = 0.0025 m.
    EXPECT_NEAR(rb.Velocity().z, 100 * 0.005f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 100 * 0.005f * 0.005f, 1e-6f);
}

TEST_F(PhysicsSceneTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject& ball = Ball({0, 100, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Frames(1);
    rb.SetVelocity({0, 0, 5});
    ball.GetTransform().SetPosition({3, 50, 0});
    Frames(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 50.0f, 1e-5f);
    // The teleport sets z to 0 and the step then moves the body on at its kept speed: 5 * 0.02 =
    // 0.1.
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.1f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().z, 5.0f, 1e-5f);

    // A lean set on the transform turns the body too, so the next throw follows it.
    ball.GetTransform().SetEulerAngles({30, 0, 0});
    Frames(1);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(rb.Rotation(), glm::quat(glm::radians(glm::vec3(30, 0, 0)))), 1.0f, 1e-5f);
}

// PoseVersion stands in for writes to the transform: if it is unchanged after three frames,
// neither the ball nor its child was touched. The moving half then shows that the write does
// happen once there is motion.
TEST_F(PhysicsSceneTest, ABodyThatDidNotMoveLeavesItsTransformAndSubtreeAlone) {
    GameObject& ball = Ball({0, 10, 0});
    Transform& label = Make("Label", &ball).GetTransform();
    label.SetLocalPosition({0, 1, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Frames(2);
    const std::uint64_t ballVersion = ball.GetTransform().PoseVersion();
    const std::uint64_t labelVersion = label.PoseVersion();
    Frames(3);
    EXPECT_EQ(ball.GetTransform().PoseVersion(), ballVersion);
    EXPECT_EQ(label.PoseVersion(), labelVersion);

    rb.SetVelocity({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.1f, 1e-5f);
    EXPECT_NEAR(label.Position().z, 0.1f, 1e-5f) << "what hangs under the body follows it";
}

TEST_F(PhysicsSceneTest, ABodyThatMaySleepSleepsAtRestAndWakesWhenPushedOrHit) {
    Floor();
    // Both balls start touching the floor, centre at y = 0.5 with radius 0.5, so no fall delays
    // their rest. Only the sleeper gets m_CanSleep; the other is the control.
    GameObject& sleeper = Ball({-3, 0.5f, 0}, 0.5f, "Sleeper");
    GameObject& awake = Ball({3, 0.5f, 0}, 0.5f, "Awake");
    auto& rb = *sleeper.GetComponent<Rigidbody>();
    rb.m_CanSleep = true;
    auto Sleeping = [](GameObject& o) { return o.GetComponent<Rigidbody>()->IsSleeping(); };
    // 30 frames are 0.6 s, too short to fall asleep; the 150 after them bring the rest to 3.6 s.
    Frames(30);
    EXPECT_FALSE(Sleeping(sleeper)) << "still for half a second only";
    Frames(150);
    EXPECT_TRUE(Sleeping(sleeper));
    EXPECT_FALSE(Sleeping(awake)) << "a body that may not sleep never does";
    const std::uint64_t version = sleeper.GetTransform().PoseVersion();
    Frames(10);
    EXPECT_EQ(sleeper.GetTransform().PoseVersion(), version) << "asleep, it is not written";

    // 300 * 0.02 gives 6 m/s upward, less 0.1962 for gravity, so a single frame already lifts the
    // ball by about 0.116.
    rb.AddForce({0, 300, 0});
    Frames(1);
    EXPECT_FALSE(Sleeping(sleeper));
    EXPECT_GT(sleeper.GetTransform().Position().y, 0.5f);

    // Asleep again, then hit by a ball dropped onto it.
    Frames(300);
    // Must hold before the drop: with a ball already awake the loop would end at once and the last
    // check would pass without a hit.
    ASSERT_TRUE(Sleeping(sleeper));
    Ball({-3, 3, 0}, 0.5f, "Dropped");
    // The dropped ball falls 1.5 before they touch, about 0.55 s or 28 frames, well within 120.
    // The loop stops at the first waking frame, since the sleeper could doze off again later.
    for (int frame = 0; frame < 120 && Sleeping(sleeper); ++frame)
        Frames(1);
    EXPECT_FALSE(Sleeping(sleeper));
}

TEST_F(PhysicsSceneTest, KinematicBodyFollowsItsTransformOrItsMovesAndIgnoresForces) {
    GameObject& paddle = Make("Paddle");
    Add<BoxCollider>(paddle);
    auto& rb = Add<Rigidbody>(paddle);
    rb.SetKinematic(true);
    EXPECT_TRUE(rb.IsKinematic());
    Frames(2);
    EXPECT_EQ(paddle.GetTransform().Position(), glm::vec3(0.0f)) << "no gravity on kinematic";

    paddle.GetTransform().SetPosition({0, 0, 0.1f});
    Frames(1);
    EXPECT_NEAR(rb.Position().z, 0.1f, 1e-6f);
    // 0.1 covered in one step of 0.02 s is 5 m/s.
    EXPECT_NEAR(rb.Velocity().z, 5.0f, 1e-3f) << "following its transform is a move, not a jump";

    rb.MovePosition({0, 0, 0.3f});
    // Strong enough to give a dynamic body of 1 kg 20 m/s upward, so y staying at 0 shows the
    // force was dropped.
    rb.AddForce({0, 1000, 0});
    Frames(1);
    EXPECT_NEAR(paddle.GetTransform().Position().z, 0.3f, 1e-6f) << "the transform follows";
    EXPECT_NEAR(rb.Position().y, 0.0f, 1e-6f);

    // Made dynamic, gravity takes it; made kinematic again, it stays where it is.
    rb.SetKinematic(false);
    Frames(10);
    // Ten steps of free fall come to about -0.22, well past the bound of -0.05.
    const float fallen = paddle.GetTransform().Position().y;
    EXPECT_LT(fallen, -0.05f);
    rb.m_IsKinematic = true;  // a direct field write is picked up too
    Frames(10);
    EXPECT_EQ(paddle.GetTransform().Position().y, fallen);
}

// The thrown ball is carried along its arc by code, kinematic, and let go at the hoop with a
// push: the push alone must decide where it goes, not the speed it was carried at.
TEST_F(PhysicsSceneTest, ABodyMadeDynamicStartsFromRestNotFromItsKinematicMotion) {
    GameObject& ball = Ball({0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    rb.SetUseGravity(false);
    Frames(1);
    for (int i = 1; i <= 3; ++i) {
        // Each frame carries the ball 0.5 down and 0.04 forward, which is -25 and 2 m/s, and the
        // turn of 10 degrees makes 500 degrees per second. The asserts below confirm that the body
        // really had this motion to lose.
        ball.GetTransform().SetPosition({0, 10 - 0.5f * float(i), 0.04f * float(i)});
        ball.GetTransform().SetEulerAngles({0, 0, 10.0f * float(i)});
        Frames(1);
    }
    ASSERT_LT(rb.Velocity().y, -20.0f) << "the carried body moves at its carrier's speed";
    ASSERT_GT(glm::length(rb.AngularVelocity()), 100.0f);

    rb.SetKinematic(false);
    rb.AddForce({0, -500, -250});
    const glm::vec3 before = ball.GetTransform().Position();
    Frames(1);
    const float h = world.GetClock().FixedDeltaTime();
    // With mass 1 and gravity off this is (0, -10, -5) m/s. Had the carried speed stayed, y would
    // be near -35 instead.
    const glm::vec3 push = glm::vec3(0, -500, -250) * h / rb.m_Mass;
    EXPECT_NEAR(rb.Velocity().x, push.x, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, push.y, 1e-4f);
    EXPECT_NEAR(rb.Velocity().z, push.z, 1e-4f);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().y, before.y + push.y * h, 1e-4f);
}

TEST_F(PhysicsSceneTest, FrozenRotationAndTorqueThroughTheComponent) {
    GameObject& ball = Ball({0, 100, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.m_Mass = 2.0f;
    rb.m_AngularDrag = 0.0f;
    rb.m_FreezeRotationZ = true;
    Frames(1);
    rb.AddTorque({0.5f, 1.0f, 1.0f});
    Frames(1);
    // A solid sphere: I = 2/5 m r^2 = 0.2; so 1 N m for 0.02 s gives 0.1 rad/s.
    EXPECT_NEAR(rb.AngularVelocity().x, glm::degrees(0.05f), 1e-3f);
    EXPECT_NEAR(rb.AngularVelocity().y, glm::degrees(0.1f), 1e-3f);
    // Compared exactly: a frozen axis takes no spin at all, not merely little.
    EXPECT_EQ(rb.AngularVelocity().z, 0.0f);
}

TEST_F(PhysicsSceneTest, BadMassIsReportedWithTheObjectAndReplaced) {
    // Has to exist before the frame below, in which the bad mass is reported.
    engine::LogCapture capture;
    GameObject& ball = Make("Crate");
    Add<SphereCollider>(ball);
    auto& rb = Add<Rigidbody>(ball);
    rb.m_Mass = 0.0f;
    rb.SetVelocity({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "object 'Crate': Rigidbody.m_Mass"));
    EXPECT_LT(rb.Velocity().y, 0.0f) << "still falls, as a body of 1 kg";
    const ComponentType& type = TypeOf<Rigidbody>();
    ASSERT_TRUE(type.validate);
    // The type's own check can be called without a step; it names the field but not the object,
    // which the logged message adds.
    EXPECT_EQ(type.validate(rb), std::vector<std::string>{"Rigidbody.m_Mass must be > 0"});
}

}  // namespace
}  // namespace engine::physics::scene_tests
