/*
 * Drives PhysicsWorld directly and checks which contact events it reports, in what order and at
 * which step. Most tests describe a few bodies, let a Recorder step the world and copy the events,
 * then compare their kinds with an expected list. Tests that must act between steps call Step
 * themselves and then Take, because the recorder holds just what was taken after a step. The step
 * counts rest on a step of 0.02 s and gravity of 9.81, so changing either moves the landings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/physics/physics_world.h"
#include "physics_fixtures.h"
#include "track_scene.h"

namespace engine::physics {
namespace {

using fixtures::Dynamic;
using fixtures::Floor;
using fixtures::Recorder;
using fixtures::StaticBox;
using K = ContactKind;

// The rest height is half the shape's height and must change with it: 0.3 is the box's half extent
// in y, 0.25 the sphere's radius, and 0.8 half of the capsule's 1.6, which includes its round
// ends.
struct DropCase {
    const char* name;
    ShapeDesc shape;
    float restHeight;  // height of the body's origin when resting on the floor
};

class DropOnFloorTest : public testing::TestWithParam<DropCase> {};

TEST_P(DropOnFloorTest, BeginsOnceAndNeverAgainWhileResting) {
    const DropCase& c = GetParam();
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    const BodyHandle body = world.CreateBody(Dynamic(c.shape, {0, c.restHeight + 1.0f, 0}, 7));
    Recorder recorder(world);

    recorder.Run(150);  // about 0.45 s of fall, then 2.5 s of rest

    // Fatal on failure, because front() below needs at least one event. The full list is compared,
    // so an end or a second begin during the rest fails as well.
    ASSERT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});
    const fixtures::RecordedEvent& begin = recorder.Events().front();
    // Falling 1 unit takes sqrt(2 / 9.81) = 0.45 s, about 23 steps; the bounds leave several steps
    // on both sides.
    EXPECT_GT(begin.step, 15u);
    EXPECT_LT(begin.step, 30u);
    EXPECT_EQ(begin.event.userIdA, 1u);
    EXPECT_EQ(begin.event.userIdB, 7u);
    ASSERT_FALSE(begin.points.empty());
    for (const ContactPoint& p : begin.points) {
        EXPECT_NEAR(p.position.y, 0.0f, 0.05f);
        // The floor is a, so the normal pointing from b toward a points down.
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
    }
    // The floor's velocity minus the falling body's: it came down at about 4.5 units/s.
    EXPECT_GT(begin.event.relativeVelocity.y, 3.0f);
    // It rests where it landed: no slide, no bounce of its own.
    EXPECT_NEAR(world.Position(body).y, c.restHeight, 0.02f);
    EXPECT_NEAR(world.Position(body).x, 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(world.Velocity(body)), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DropOnFloorTest,
                         testing::Values(DropCase{"Box", ShapeDesc::Box({0.4f, 0.3f, 0.4f}), 0.3f},
                                         DropCase{"Sphere", ShapeDesc::Sphere(0.25f), 0.25f},
                                         DropCase{"Capsule", ShapeDesc::Capsule(0.3f, 1.6f), 0.8f}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(BounceTest, ThrowingARestingBodyEndsTheContactAndTheLandingBeginsANewOne) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    BodyDesc runner = Dynamic(ShapeDesc::Capsule(0.3f, 1.4f), {0, 2, 0}, scenes::kRunnerIdBase);
    // With no rotation the capsule stays upright, so every throw goes straight up and comes down
    // on the same end. A tipped capsule would spoil the timing below.
    runner.freezeRotation = glm::bvec3(true);
    const BodyHandle body = world.CreateBody(runner);
    Recorder recorder(world);
    // The origin falls from 2 to its rest height of 0.7, which takes about 26 steps, so the body
    // has been at rest for a while when the next part starts.
    recorder.Run(60);
    ASSERT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});

    // From here on every begin throws the runner again, as the game's bounce does.
    recorder.Clear();
    std::vector<std::uint64_t> throwSteps;
    // The body lies still here, so no step should give a reason to throw. Take runs before
    // BounceRunners, so the step's events are recorded before anything answers them.
    for (int i = 0; i < 120; ++i) {
        world.Step();
        recorder.Take();
        if (scenes::BounceRunners(world) > 0) throwSteps.push_back(world.StepCount());
    }
    EXPECT_TRUE(throwSteps.empty()) << "resting must not look like a new landing";

    // One throw by hand, then let the landings throw it on their own.
    world.SetVelocity(body, glm::vec3(0.0f));
    world.AddForce(body, {0, scenes::kBounceForce, 0});
    recorder.Clear();
    for (int i = 0; i < 400; ++i) {
        world.Step();
        recorder.Take();
        if (scenes::BounceRunners(world) > 0) throwSteps.push_back(world.StepCount());
    }
    // A throw of 280 N for one step is 5.6 units/s: 1.14 s in the air, about 57 steps.
    ASSERT_GE(throwSteps.size(), 5u);
    // Gaps are measured between landings, as the hand throw is not in the list. At 57 steps a hop,
    // 400 steps hold about seven landings, so five leaves some slack.
    for (std::size_t i = 1; i < throwSteps.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(throwSteps[i] - throwSteps[i - 1]), 57.0, 2.0);
    }
    const std::vector<K> kinds = recorder.Kinds();
    // The recorder was cleared with the body still on the floor, so the first event is the end
    // caused by the hand throw. After that, ends and begins must alternate: two begins in a row
    // would mean a lift-off went unnoticed.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i], i % 2 == 0 ? K::CollisionEnd : K::CollisionBegin) << "event " << i;
    }
}

/// A runner leaned far forward, thrown by every landing the way the game throws it: the throw's
/// height falls with the cosine of the lean, to a millimetre or two at the steepest leans.
struct LeanCase {
    float degrees;
    float minBouncesPerSecond;
};

class SteepLeanBounceTest : public testing::TestWithParam<LeanCase> {};

TEST_P(SteepLeanBounceTest, EveryLandingBeginsAnewHoweverLowTheHop) {
    const LeanCase& c = GetParam();
    constexpr float kPower = 350.0f;
    PhysicsWorld world;
    // The track's top is y = 0 and it runs from z = -50 to 550, far more than the runner can cover
    // in this test.
    world.CreateBody(StaticBox({3.0f, 0.5f, 300.0f}, {0.0f, -0.5f, 250.0f}, 1));
    const float lean = glm::radians(c.degrees);
    BodyDesc runner = Dynamic(ShapeDesc::Capsule(0.45f, 2.2f), {0.0f, 3.0f, 0.0f}, 2);
    runner.rotation = glm::angleAxis(lean, glm::vec3(1, 0, 0));
    runner.freezeRotation = glm::bvec3(true);
    // Coming down from an upright runner's hop, seven units a second: up to 14 cm in one step.
    runner.collisionMode = CollisionMode::Continuous;
    const BodyHandle body = world.CreateBody(runner);
    world.SetVelocity(body, {0.0f, -7.0f, 0.0f});

    int bounces = 0;
    for (int step = 0; step < 150; ++step) {
        world.Step();
        for (const ContactEvent& e : world.Events()) {
            // Ends are in the same list. Answering them too would throw the runner a second time
            // just after it left the ground.
            if (e.kind != ContactKind::CollisionBegin) continue;
            // Without this the speed of the fall would eat into the throw, and the forward speed
            // would grow with each bounce.
            world.SetVelocity(body, glm::vec3(0.0f));
            // At 88 degrees the upward part is 350 * cos 88 = 12.2, which gives a unit mass 0.24
            // units/s in one step. Gravity takes 0.20 of that in the same step, so the hop rises
            // by about a millimetre, and the contact must still end and begin again.
            world.AddForce(body, {0.0f, kPower * std::cos(lean), kPower * (std::sin(lean) + 0.5f)});
            ++bounces;
        }
    }
    // 150 steps are 3 s. The steepest case asks for 10 bounces a second, so 30 in all, or one
    // every five steps on average.
    EXPECT_GE(static_cast<float>(bounces) / 3.0f, c.minBouncesPerSecond) << bounces << " bounces";
    EXPECT_GT(world.Position(body).z, 20.0f) << "the bounces carry it forward";
}

// The minimums lie below the ideal rate g / (2v), where v = 350 * cos(lean) * 0.02. That is about
// 4 a second at 80 degrees, 8 at 85 and 20 at 88. The last has the widest margin, because a hop
// that short lasts just two or three steps.
INSTANTIATE_TEST_SUITE_P(Leans, SteepLeanBounceTest,
                         testing::Values(LeanCase{80.0f, 3.0f}, LeanCase{85.0f, 6.0f},
                                         LeanCase{88.0f, 10.0f}),
                         [](const auto& paramInfo) {
                             return std::to_string(static_cast<int>(paramInfo.param.degrees)) +
                                    "Degrees";
                         });

TEST(ContactTest, SeveralManifoldsOfOnePairAreOneContact) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    BodyDesc bench;
    // Two feet, 0.4 wide, centred 1 unit to either side of the body's origin, with a gap of 1.6
    // between them. A contact point beyond 0.5 on one side can therefore belong to that foot
    // alone.
    bench.shapes = {ShapeDesc::Box({0.2f, 0.2f, 0.2f}, {-1, 0, 0}),
                    ShapeDesc::Box({0.2f, 0.2f, 0.2f}, {1, 0, 0})};
    bench.position = {0, 0.5f, 0};
    bench.userId = 2;
    world.CreateBody(bench);
    Recorder recorder(world);

    recorder.Run(100);

    // Both feet land, yet one begin is expected: a contact belongs to a pair of bodies, not to a
    // pair of shapes.
    ASSERT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});
    const auto& points = recorder.Events().front().points;
    const bool left = std::any_of(points.begin(), points.end(),
                                  [](const ContactPoint& p) { return p.position.x < -0.5f; });
    const bool right = std::any_of(points.begin(), points.end(),
                                   [](const ContactPoint& p) { return p.position.x > 0.5f; });
    EXPECT_TRUE(left && right) << "the one begin carries the points of both feet";
}

TEST(ContactTest, EventsOfOneStepComeInSlotOrderWithTheirOwnIds) {
    PhysicsWorld world;
    const BodyHandle floor = world.CreateBody(Floor(100));
    std::vector<BodyHandle> boxes;
    for (int i = 0; i < 4; ++i) {
        // The boxes stand at x = -3, -1, 1 and 3 and are 0.5 wide, so they never meet each other.
        // Sharing one start height makes them land together, which puts several events in one step
        // to be ordered.
        boxes.push_back(world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)),
                                                 {2.0f * i - 3.0f, 1.0f, 0.0f},
                                                 static_cast<std::uint64_t>(200 + i))));
    }
    Recorder recorder(world);
    recorder.Run(60);

    ASSERT_EQ(recorder.Count(K::CollisionBegin), 4);
    const auto& events = recorder.Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].step, events[0].step) << "all four land in the same step";
        // The floor was created before the boxes and comes first in every pair. The boxes follow
        // in the order of their creation, whatever order the collision search found them in.
        EXPECT_EQ(events[i].event.a, floor);
        EXPECT_EQ(events[i].event.b, boxes[i]);
        EXPECT_EQ(events[i].event.userIdB, 200 + i);
    }
}

TEST(TriggerTest, BodyFallingThroughATriggerEntersAndExitsOnceAndIsNotSlowed) {
    PhysicsWorld world;
    world.CreateBody(StaticBox({1, 0.1f, 1}, {0, 5, 0}, 50, /*trigger=*/true));
    const BodyHandle ball = world.CreateBody(Dynamic(ShapeDesc::Sphere(0.2f), {0, 6, 0}, 3));
    Recorder recorder(world);

    // The ball overlaps the trigger while its centre is between y = 5.3 and 4.7, roughly from step
    // 19 to step 26. After 40 steps it is near 2.8, well clear, so the exit has had time to come.
    recorder.Run(40);

    EXPECT_EQ(recorder.Kinds(), (std::vector<K>{K::TriggerEnter, K::TriggerExit}));
    EXPECT_EQ(recorder.Events().front().event.userIdA, 50u);
    EXPECT_EQ(recorder.Events().front().event.userIdB, 3u);
    // Semi-implicit Euler from rest: v after n steps is n g h.
    EXPECT_NEAR(world.Velocity(ball).y, -9.81f * 0.02f * 40.0f, 1e-3f);
}

TEST(TriggerTest, KinematicBodyMovedThroughATriggerEntersOnceAndExitsOnce) {
    PhysicsWorld world;
    world.CreateBody(StaticBox({0.5f, 0.5f, 0.5f}, {0, 1, 5}, 60, /*trigger=*/true));
    BodyDesc carried;
    carried.type = BodyType::Kinematic;
    carried.shapes = {ShapeDesc::Sphere(0.2f)};
    carried.position = {0, 1, 0};
    carried.userId = 4;
    const BodyHandle ball = world.CreateBody(carried);
    Recorder recorder(world);

    // Carried along +z at 5 units/s, as a runner carries its ball.
    for (int i = 1; i <= 100; ++i) {
        // A new target is given before every step, and the body covers the whole 0.1 in that step,
        // hence the 5 units/s checked below. The overlap lasts from z = 4.3 to 5.7, about 14
        // steps, none of which may report a second enter.
        world.SetKinematicTarget(ball, {0, 1, 0.1f * i}, glm::quat(1, 0, 0, 0));
        world.Step();
        recorder.Take();
    }

    EXPECT_EQ(recorder.Kinds(), (std::vector<K>{K::TriggerEnter, K::TriggerExit}));
    EXPECT_NEAR(world.Position(ball).z, 10.0f, 1e-4f);
    EXPECT_NEAR(world.Velocity(ball).z, 5.0f, 1e-3f);
}

// ballIsTrigger picks which of the two is the trigger; the wall takes the opposite role, so
// exactly one side of the pair is solid. expectedEnters also serves as the expected number of
// exits.
struct FastBallCase {
    const char* name;
    CollisionMode mode;
    bool ballIsTrigger;
    int expectedEnters;
};

class FastBallTest : public testing::TestWithParam<FastBallCase> {};

TEST_P(FastBallTest, ThinTriggerAtThirtyUnitsPerSecond) {
    const FastBallCase& c = GetParam();
    PhysicsWorld world;
    // 0.1 units thick across the ball's path; the ball moves 0.6 units a step.
    world.CreateBody(StaticBox({1, 1, 0.05f}, {0, 1, 3.0f}, 70, /*trigger=*/!c.ballIsTrigger));
    // Starting at 0.3 puts the ball's centre at 2.7 and 3.3 around the trigger, clear of it.
    BodyDesc ball = Dynamic(ShapeDesc::Sphere(0.12f), {0, 1, 0.3f}, 5);
    // Keeps the ball on the line y = 1, so the sweep meets the thin box head-on and the end
    // position depends on speed alone.
    ball.useGravity = false;
    ball.collisionMode = c.mode;
    ball.isTrigger = c.ballIsTrigger;
    const BodyHandle handle = world.CreateBody(ball);
    world.SetVelocity(handle, {0, 0, 30});
    Recorder recorder(world);

    recorder.Run(20);

    EXPECT_EQ(recorder.Count(K::TriggerEnter), c.expectedEnters);
    EXPECT_EQ(recorder.Count(K::TriggerExit), c.expectedEnters);
    EXPECT_EQ(recorder.Count(K::CollisionBegin), 0);
    // 20 steps of 0.6 from 0.3 end at 12.3. A ball stopped or slowed by the overlap would fall
    // short, so this shows that the sweep reports a trigger without acting on it.
    EXPECT_NEAR(world.Position(handle).z, 0.3f + 30.0f * 0.02f * 20.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FastBallTest,
    testing::Values(FastBallCase{"Continuous", CollisionMode::Continuous, false, 1},
                    // A trigger ball sweeping through a thin solid wall, as a carried ball
                    // thrown at a hoop's rim.
                    FastBallCase{"ContinuousTriggerBall", CollisionMode::Continuous, true, 1},
                    // Checks the fixture: no step leaves the ball inside the trigger, so only the
                    // sweep can see it.
                    FastBallCase{"DiscreteSkipsIt", CollisionMode::Discrete, false, 0}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(ContinuousTest, FastSolidBallDoesNotTunnelThroughAThinWall) {
    PhysicsWorld world;
    world.CreateBody(StaticBox({1, 1, 0.05f}, {0, 1, 3.0f}, 70));
    BodyDesc ball = Dynamic(ShapeDesc::Sphere(0.12f), {0, 1, 0.3f}, 5);
    ball.useGravity = false;
    ball.collisionMode = CollisionMode::Continuous;
    const BodyHandle handle = world.CreateBody(ball);
    world.SetVelocity(handle, {0, 0, 30});
    Recorder recorder(world);

    recorder.Run(20);

    // The same path as in FastBallTest, but with both sides solid. Without the sweep the ball
    // would step from 2.7 to 3.3 and be past the wall with no contact at all.
    EXPECT_LT(world.Position(handle).z, 3.0f);
    EXPECT_EQ(recorder.Count(K::CollisionBegin), 1);
}

TEST(RuntimeSwitchTest, TriggerTurnedSolidEndsTheOverlapAndBeginsACollision) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    // With radius 0.2 and its centre at 0.15, the ball starts 0.05 deep in the floor. Being a
    // kinematic trigger it is not pushed out, so the overlap holds until the switch.
    BodyDesc ball = Dynamic(ShapeDesc::Sphere(0.2f), {0, 0.15f, 0}, 9);
    ball.type = BodyType::Kinematic;
    ball.isTrigger = true;
    const BodyHandle handle = world.CreateBody(ball);
    Recorder recorder(world);
    recorder.Run(5);
    ASSERT_EQ(recorder.Kinds(), std::vector<K>{K::TriggerEnter});

    // Dropping the carried ball: solid, dynamic, under gravity.
    recorder.Clear();
    // Both switches are made between two steps, so the next step sees a ball that is already solid
    // and dynamic.
    world.SetTrigger(handle, false);
    world.SetBodyType(handle, BodyType::Dynamic);
    recorder.Run(50);

    // The exit must come before the begin, although both belong to the same step. A listener that
    // tracks what it touches can then drop the old overlap before it adds the new contact.
    EXPECT_EQ(recorder.Kinds(), (std::vector<K>{K::TriggerExit, K::CollisionBegin}));
    EXPECT_EQ(recorder.Events()[0].step, recorder.Events()[1].step);
    // Pushed out of the floor and resting on it.
    EXPECT_NEAR(world.Position(handle).y, 0.2f, 0.02f);
}

TEST(RuntimeSwitchTest, KinematicPieceMadeDynamicFallsAndLands) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    BodyDesc piece = Dynamic(ShapeDesc::Box(glm::vec3(0.1f)), {0, 2, 0}, 8);
    piece.type = BodyType::Kinematic;
    const BodyHandle handle = world.CreateBody(piece);
    Recorder recorder(world);
    recorder.Run(20);
    // Compared exactly, because gravity must not touch a kinematic body at all, not even by a
    // rounding error.
    EXPECT_EQ(world.Position(handle).y, 2.0f);

    world.SetBodyType(handle, BodyType::Dynamic);
    // The fall of 1.9 units takes about 31 steps, which leaves some 50 to settle.
    recorder.Run(80);

    EXPECT_NEAR(world.Position(handle).y, 0.1f, 0.02f);
    EXPECT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});
}

// At most one body is disabled in a case. The case with none shows that the same scene does give
// both events when everything takes part.
struct DisabledCase {
    const char* name;
    bool disableFloor;
    bool disableTrigger;
    bool disableBall;
};

class DisabledBodyTest : public testing::TestWithParam<DisabledCase> {};

TEST_P(DisabledBodyTest, TakesNoPart) {
    const DisabledCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc floor = Floor(1);
    floor.enabled = !c.disableFloor;
    world.CreateBody(floor);
    BodyDesc trigger = StaticBox({1, 0.1f, 1}, {0, 1, 0}, 2, /*trigger=*/true);
    trigger.enabled = !c.disableTrigger;
    world.CreateBody(trigger);
    BodyDesc ballDesc = Dynamic(ShapeDesc::Sphere(0.2f), {0, 2, 0}, 3);
    ballDesc.enabled = !c.disableBall;
    const BodyHandle ball = world.CreateBody(ballDesc);
    Recorder recorder(world);

    // The ball reaches the trigger after about 19 steps and the floor after about 30. With the
    // floor disabled, 60 steps take it to about y = -5, well below the limit of -1 checked later.
    recorder.Run(60);

    const bool ballTakesPart = !c.disableBall;
    EXPECT_EQ(recorder.Count(K::TriggerEnter), ballTakesPart && !c.disableTrigger ? 1 : 0);
    EXPECT_EQ(recorder.Count(K::CollisionBegin), ballTakesPart && !c.disableFloor ? 1 : 0);
    if (!ballTakesPart) {
        EXPECT_EQ(world.Position(ball).y, 2.0f) << "a disabled body does not move";
    } else if (c.disableFloor) {
        EXPECT_LT(world.Position(ball).y, -1.0f) << "fell through the disabled floor";
    }
    // The query sphere spans y = 0.5 to 1.5. It misses the floor and a ball at rest, whose top is
    // at 0.4, so the trigger is all it can find, and a disabled one must be hidden from queries
    // too.
    EXPECT_TRUE(world.OverlapSphere({0, 1, 0}, 0.5f).size() == (c.disableTrigger ? 0u : 1u));
}

INSTANTIATE_TEST_SUITE_P(Which, DisabledBodyTest,
                         testing::Values(DisabledCase{"Floor", true, false, false},
                                         DisabledCase{"Trigger", false, true, false},
                                         DisabledCase{"Ball", false, false, true},
                                         DisabledCase{"None", false, false, false}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(DisabledBodyTest, DisablingARestingBodyEndsSilentlyAndEnablingBeginsAgain) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    const BodyHandle box = world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 1, 0}));
    Recorder recorder(world);
    recorder.Run(60);
    ASSERT_EQ(recorder.Count(K::CollisionBegin), 1);

    recorder.Clear();
    // Disabling gives no CollisionEnd, so code that counts contacts must not wait for one when it
    // disables a body itself.
    world.SetEnabled(box, false);
    recorder.Run(10);
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_FALSE(world.IsEnabled(box));

    world.SetEnabled(box, true);
    recorder.Run(10);
    // The box has not moved, yet the contact counts as new, because disabling forgot the old one.
    EXPECT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});
}

TEST(DestroyTest, DestroyedBodyLeavesNothingBehind) {
    PhysicsWorld world;
    world.CreateBody(Floor(1));
    world.CreateBody(StaticBox({1, 0.5f, 1}, {0, 0.5f, 0}, 2, /*trigger=*/true));
    // The box starts exactly on the floor and inside the trigger, which reaches from y = 0 to 1,
    // so it has both kinds of contact when it is destroyed.
    const BodyHandle box =
        world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 0.25f, 0}, 3));
    Recorder recorder(world);
    recorder.Run(30);
    ASSERT_EQ(recorder.Kinds(), (std::vector<K>{K::CollisionBegin, K::TriggerEnter}));

    // Events already read stay intact while bodies are destroyed in answer to them.
    const std::size_t before = world.Events().size();
    world.DestroyBody(box);
    EXPECT_EQ(world.Events().size(), before);

    recorder.Clear();
    recorder.Run(30);
    // As with disabling, neither the collision nor the overlap reports an end for a destroyed
    // body.
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_FALSE(world.IsValid(box));
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_EQ(world.OverlapSphere({0, 0.25f, 0}, 0.1f), std::vector<std::uint64_t>{2});
    // The ray passes through the trigger, whose top is at y = 1, because triggers are ignored
    // here. Hitting the floor shows that the destroyed box no longer stands in the way.
    const auto down = world.Raycast({0, 3, 0}, {0, -1, 0}, 10, kAllLayers, TriggerQuery::Ignore);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->userId, 1u);

    // The slot is reused by a new body; the old handle must not reach it.
    const BodyHandle other =
        world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {5, 3, 5}, 4));
    EXPECT_EQ(other.index, box.index);
    // The index alone cannot tell the two bodies apart, so a handle has to be compared as a whole.
    EXPECT_NE(other, box);
    // Calls through the old handle must do nothing. If they went by index, the new body would jump
    // to y = 100 and then be destroyed.
    world.SetPosition(box, {0, 100, 0});
    world.DestroyBody(box);
    EXPECT_TRUE(world.IsValid(other));
    EXPECT_EQ(world.Position(other), glm::vec3(5, 3, 5));
    // Reading through an old handle gives 0 rather than the new body's id, 4.
    EXPECT_EQ(world.UserId(box), 0u);
}

// A is the floor and B the box. Group 0 means no group: two bodies that both have 0 still collide,
// while equal values other than 0 keep a pair apart.
struct GroupCase {
    const char* name;
    std::uint32_t groupOfA;
    std::uint32_t groupOfB;
    bool aIsTrigger;
    std::vector<K> expected;
};

class GroupTest : public testing::TestWithParam<GroupCase> {};

// A runner's own parts (its carried ball, its limbs) share a group so they never touch it.
TEST_P(GroupTest, PairsOfOneNonZeroGroupNeverTouch) {
    const GroupCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc floor = Floor(1);
    floor.group = c.groupOfA;
    floor.isTrigger = c.aIsTrigger;
    if (c.aIsTrigger) floor.type = BodyType::Kinematic;
    world.CreateBody(floor);
    BodyDesc box = Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 0.5f, 0}, 2);
    box.group = c.groupOfB;
    const BodyHandle body = world.CreateBody(box);
    Recorder recorder(world);
    // The box lands after about 11 steps. If nothing holds it, it is near y = 0.03 after 15, still
    // inside the floor's 1 unit of depth, so a trigger floor has given its enter but no exit yet.
    recorder.Run(15);  // long enough to land, too short to fall through a trigger floor

    EXPECT_EQ(recorder.Kinds(), c.expected);
    const bool heldUp = !c.aIsTrigger && c.expected == std::vector<K>{K::CollisionBegin};
    // Separates the two outcomes: a box that was held rests at 0.25, and one that passed is near
    // 0.03.
    EXPECT_EQ(world.Position(body).y > 0.2f, heldUp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupTest,
    testing::Values(GroupCase{"NoGroups", 0, 0, false, {K::CollisionBegin}},
                    GroupCase{"OnlyOneInAGroup", 3, 0, false, {K::CollisionBegin}},
                    GroupCase{"DifferentGroups", 3, 4, false, {K::CollisionBegin}},
                    GroupCase{"SameGroup", 3, 3, false, {}},
                    GroupCase{"SameGroupTrigger", 5, 5, true, {}},
                    GroupCase{"OtherGroupTrigger", 5, 6, true, {K::TriggerEnter}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(GroupTest, JoiningTheGroupOfARestingBodyEndsTheContact) {
    PhysicsWorld world;
    const BodyHandle floor = world.CreateBody(Floor(1));
    const BodyHandle box =
        world.CreateBody(Dynamic(ShapeDesc::Box(glm::vec3(0.25f)), {0, 0.25f, 0}, 2));
    Recorder recorder(world);
    recorder.Run(10);
    ASSERT_EQ(recorder.Kinds(), std::vector<K>{K::CollisionBegin});

    // With just the floor in group 9 the pair would still touch; it takes the second call to part
    // them. Unlike disabling or destroying, this does report a CollisionEnd, in a later step.
    world.SetGroup(floor, 9);
    world.SetGroup(box, 9);
    EXPECT_EQ(world.Group(box), 9u);
    recorder.Run(30);
    EXPECT_EQ(recorder.Kinds(), (std::vector<K>{K::CollisionBegin, K::CollisionEnd}));
    EXPECT_LT(world.Position(box).y, 0.0f) << "it fell through the floor of its own group";
}

}  // namespace
}  // namespace engine::physics
