/*
 * Checks how bodies move in PhysicsWorld against values worked out by hand: forces, torques,
 * kinematic moves, gravity and staying awake. Most tests set something on a body, confirm where
 * needed that nothing has changed yet, call Step and compare what the getters return. The force,
 * torque and flight tests use no floor, so the law under test is the only thing acting on the
 * body.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "physics_fixtures.h"

namespace engine::physics {
namespace {

using fixtures::Dynamic;
using fixtures::Floor;

// These two are not passed to the world; they just feed the expected values. They must match the
// world's own step and gravity, or nearly every check here fails.
constexpr float kStep = 0.02f;
constexpr float kG = -9.81f;

struct ForceCase {
    const char* name;
    float mass;
    std::vector<glm::vec3> forces;  // added one after another before the same step
    bool useGravity;
};

class ForceLawTest : public testing::TestWithParam<ForceCase> {};

TEST_P(ForceLawTest, VelocityChangesByForceTimesStepOverMassInTheNextStepOnly) {
    const ForceCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc = Dynamic(ShapeDesc::Sphere(0.5f), {0, 100, 0});
    desc.mass = c.mass;
    desc.useGravity = c.useGravity;
    const BodyHandle body = world.CreateBody(desc);
    // A start speed other than zero shows that a force adds to the velocity instead of replacing
    // it.
    const glm::vec3 start(1.0f, -2.0f, 0.5f);
    world.SetVelocity(body, start);

    glm::vec3 total(0.0f);
    for (const glm::vec3& f : c.forces) {
        world.AddForce(body, f);
        total += f;
    }
    EXPECT_EQ(world.Velocity(body), start) << "a force waits for the next step";

    world.Step();
    const glm::vec3 gravityStep = c.useGravity ? glm::vec3(0, kG * kStep, 0) : glm::vec3(0.0f);
    // Mass divides the forces but not gravity. For UpUnitMass the y part is -2 + 280 * 0.02 / 1 -
    // 0.1962 = 3.4038.
    const glm::vec3 expected = start + total * kStep / c.mass + gravityStep;
    const glm::vec3 after = world.Velocity(body);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(after[axis], expected[axis], 1e-4f);

    world.Step();
    const glm::vec3 later = world.Velocity(body);
    for (int axis = 0; axis < 3; ++axis) {
        // One more step adds gravity alone: 3.4038 becomes 3.2076 for UpUnitMass. Were the force
        // kept, it would add another 5.6.
        EXPECT_NEAR(later[axis], expected[axis] + gravityStep[axis], 1e-4f)
            << "the force acted for one step only";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceLawTest,
    testing::Values(ForceCase{"UpUnitMass", 1.0f, {{0, 280, 0}}, true},
                    ForceCase{"HeavyForward", 4.0f, {{0, 100, 300}}, true},
                    ForceCase{"LightSideways", 0.25f, {{-10, 0, 3}}, false},
                    ForceCase{"TwoForcesAddUp", 2.0f, {{0, 50, 0}, {0, 30, 20}}, true}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(TorqueLawTest, AngularVelocityChangesByTorqueOverInertiaAndFrozenAxesStayStill) {
    PhysicsWorld world;
    BodyDesc desc = Dynamic(ShapeDesc::Sphere(0.5f), {0, 100, 0});
    desc.mass = 2.0f;
    // Damping would lower the result within the first step and hide the plain torque over inertia.
    desc.angularDamping = 0.0f;
    desc.freezeRotation = {false, false, true};
    const BodyHandle body = world.CreateBody(desc);

    world.AddTorque(body, {0.5f, 1.0f, 1.0f});
    EXPECT_EQ(world.AngularVelocity(body), glm::vec3(0.0f));
    world.Step();

    // A solid sphere: I = 2/5 m r^2 = 0.2; so 1 N m for 0.02 s gives 0.1 rad/s.
    const glm::vec3 w = world.AngularVelocity(body);
    // Torque goes in as N m, but the angular velocity comes back in degrees per second. 0.5 N m
    // gives 0.05 rad/s, so 2.86 degrees per second is expected about x and twice that about y.
    EXPECT_NEAR(w.x, glm::degrees(0.05f), 1e-3f);
    EXPECT_NEAR(w.y, glm::degrees(0.1f), 1e-3f);
    // Exactly zero, although a torque of 1 was applied about z: the frozen axis takes no part at
    // all.
    EXPECT_EQ(w.z, 0.0f);
}

struct ApexCase {
    const char* name;
    float mass;
    float force;
};

class BounceApexTest : public testing::TestWithParam<ApexCase> {};

TEST_P(BounceApexTest, ReachesTheHeightTheForceLawPredicts) {
    const ApexCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc = Dynamic(ShapeDesc::Capsule(0.3f, 1.4f), {0, 10, 0});
    desc.mass = c.mass;
    desc.freezeRotation = glm::bvec3(true);
    const BodyHandle body = world.CreateBody(desc);
    world.SetVelocity(body, {0, -3, 0});

    // The bounce: stop, then one force up.
    world.SetVelocity(body, glm::vec3(0.0f));
    world.AddForce(body, {0, c.force, 0});
    float apex = 10.0f;
    for (int i = 0; i < 200; ++i) {
        world.Step();
        apex = std::max(apex, world.Position(body).y);
    }

    // v0 = F h / m, then semi-implicit Euler under gravity, step by step.
    const double v0 = static_cast<double>(c.force) * kStep / c.mass;
    double v = v0;
    double y = 0.0;
    double predicted = 0.0;
    for (int i = 0; i < 200; ++i) {
        // Velocity is updated before position, as in the world. The other order would put the
        // runner's peak one step's rise higher, 5.6 * 0.02 = 0.11, far outside the tolerance of
        // 0.001.
        v += kG * kStep;
        y += v * kStep;
        predicted = std::max(predicted, y);
    }
    EXPECT_NEAR(apex - 10.0f, predicted, 1e-3);
    // And the smooth parabola, which the stepped flight may undershoot by about one step's rise.
    EXPECT_NEAR(apex - 10.0f, v0 * v0 / (2.0 * -kG), v0 * kStep);
}

// The take-off speeds F * 0.02 / m are 5.6, 4 and 2 units/s, for peaks of about 1.60, 0.82 and
// 0.20. All of them are reached well within the 200 steps.
INSTANTIATE_TEST_SUITE_P(Cases, BounceApexTest,
                         testing::Values(ApexCase{"Runner", 1.0f, 280.0f},
                                         ApexCase{"HeavyRunner", 2.5f, 500.0f},
                                         ApexCase{"SmallHop", 0.6f, 60.0f}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(MoveTest, KinematicTargetTakesEffectInTheNextStepWithTheVelocityOfTheMove) {
    PhysicsWorld world;
    BodyDesc desc = Dynamic(ShapeDesc::Box(glm::vec3(0.5f)), {0, 1, 0});
    desc.type = BodyType::Kinematic;
    const BodyHandle paddle = world.CreateBody(desc);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));

    world.SetKinematicTarget(paddle, {0, 1, 0.1f}, turned);
    // A target is a request for the next step; until then the old pose is still what callers read.
    EXPECT_EQ(world.Position(paddle), glm::vec3(0, 1, 0));
    world.Step();

    EXPECT_NEAR(world.Position(paddle).z, 0.1f, 1e-6f);
    EXPECT_NEAR(glm::dot(world.Rotation(paddle), turned), 1.0f, 1e-5f);
    EXPECT_NEAR(world.Velocity(paddle).z, 0.1f / kStep, 1e-3f);
    // The velocities follow from the distance covered in one step: 0.1 / 0.02 = 5 units/s and 30 /
    // 0.02 = 1500 degrees per second.
    EXPECT_NEAR(world.AngularVelocity(paddle).y, 30.0f / kStep, 0.5f);

    // Left alone, it stays put.
    world.Step();
    EXPECT_NEAR(world.Velocity(paddle).z, 0.0f, 1e-4f);
    EXPECT_NEAR(world.Position(paddle).z, 0.1f, 1e-6f);
}

TEST(MoveTest, KinematicBodyPushesADynamicOneAndSetPositionTeleports) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    const BodyHandle box =
        world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 0.25f, 1}));
    BodyDesc wall = Dynamic(ShapeDesc::Box({1, 0.5f, 0.1f}), {0, 0.5f, 0});
    wall.type = BodyType::Kinematic;
    const BodyHandle pusher = world.CreateBody(wall);
    for (int i = 1; i <= 50; ++i) {
        world.MovePosition(pusher, {0, 0.5f, 0.04f * i});
        world.Step();
    }
    // After 50 moves of 0.04 the wall's front face is at z = 2.1. A box half a unit deep in front
    // of it has its centre at about 2.35.
    EXPECT_GT(world.Position(box).z, 2.3f) << "the moving wall carried the box ahead of it";

    world.SetPosition(pusher, {0, 0.5f, -5});
    EXPECT_EQ(world.Position(pusher).z, -5.0f) << "SetPosition is immediate";
    // The jump from z = 2 to -5 would read as 350 units/s if it were treated like a move.
    world.Step();
    EXPECT_NEAR(glm::length(world.Velocity(pusher)), 0.0f, 1e-4f) << "a teleport is not a speed";
}

TEST(MotionSwitchTest, GravityCanBeSwitchedAtRunTime) {
    PhysicsWorld world;
    const BodyHandle body = world.CreateBody(Dynamic(ShapeDesc::Sphere(0.2f), {0, 50, 0}));
    world.Step();
    EXPECT_NEAR(world.Velocity(body).y, kG * kStep, 1e-5f);

    world.SetUseGravity(body, false);
    world.Step();
    world.Step();
    // Two steps without gravity leave the speed as it was: switching gravity off stops the pull,
    // not the fall.
    EXPECT_NEAR(world.Velocity(body).y, kG * kStep, 1e-5f);
    EXPECT_FALSE(world.UsesGravity(body));

    world.SetUseGravity(body, true);
    world.Step();
    // Just one more step's worth is added, so the two steps without gravity are not made up for
    // later.
    EXPECT_NEAR(world.Velocity(body).y, 2.0f * kG * kStep, 1e-5f);
}

TEST(MotionSwitchTest, RestingBodyNeverFallsAsleep) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    const BodyHandle body =
        world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 0.3f, 0}));
    for (int i = 0; i < 400; ++i)
        world.Step();  // 8 s, well past Bullet's sleeping time

    // A velocity set on a sleeping Bullet body would be ignored.
    world.SetVelocity(body, {0, 3, 0});
    world.Step();
    // The box rests at y = 0.25. One step at 3 - 0.196 units/s lifts it by 0.056 to about 0.306,
    // just over the limit, while a sleeping body would still be at 0.25.
    EXPECT_GT(world.Position(body).y, 0.3f);
}

}  // namespace
}  // namespace engine::physics
