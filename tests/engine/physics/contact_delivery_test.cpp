/*
 * Runs small physics scenes frame by frame and checks which contact messages each object's
 * recorder receives, in what order and how often. Tests build bodies through the fixture, attach
 * recorders before the contact of interest, step time, then compare the recorded kinds and
 * partners with an exact list or count. They cover landing, bouncing, carried triggers,
 * reparenting, fast motion, switching off, destruction and handlers that change the scene in the
 * middle of delivery. Expected positions follow from a step of 0.02 s and gravity of 9.81.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

using K = Seen::Kind;

// One shape to drop. The origin's rest height depends on how far the shape reaches below the
// origin after scaling, so it has to be recomputed whenever a shape or scale here changes.
struct DropCase {
    const char* name;
    std::function<void(GameObject&)> addShape;
    glm::vec3 scale;
    float restHeight;  // world height of the object's origin at rest
    bool underAParent;
};

class DropTest : public PhysicsSceneTest, public ::testing::WithParamInterface<DropCase> {};

// Falling from y = 2 takes well under a second, so most of the 3 s is spent resting. A contact
// that flickered or was announced again while resting would add entries to the exact lists below.
TEST_P(DropTest, BeginsOneCollisionOnBothSidesAndNoneMoreWhileResting) {
    const DropCase& c = GetParam();
    GameObject& floor = Floor();
    ContactRecorder& floorLog = Record(floor);
    // A parent turned and shifted, so the write-back must go through the parent's space.
    GameObject& holder = Make("Holder");
    holder.GetTransform().SetPosition({3, 1, -2});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& body = Make("Body", c.underAParent ? &holder : nullptr);
    // Position is in world space even under the turned holder, which is why every case can expect
    // x = 1 and z = 1 at the end.
    body.GetTransform().SetPosition({1, 2, 1});
    body.GetTransform().SetLocalScale(c.scale);
    c.addShape(body);
    auto& rb = Add<Rigidbody>(body);
    // With rotation frozen the shape cannot tip or roll, so its rest height can be worked out from
    // its upright size.
    rb.m_FreezeRotationX = rb.m_FreezeRotationY = rb.m_FreezeRotationZ = true;
    ContactRecorder& log = Record(body);

    Seconds(3.0);

    EXPECT_EQ(log.Kinds(), std::vector<K>{K::Enter});
    // An assertion, unlike the check before it, because the entries of the floor's log are indexed
    // next.
    ASSERT_EQ(floorLog.Kinds(), std::vector<K>{K::Enter});
    EXPECT_EQ(log.seen[0].other, "Floor");
    EXPECT_EQ(floorLog.seen[0].other, "Body");
    // Both sides must hear of the landing in the same frame, not one step apart.
    EXPECT_EQ(log.seen[0].frame, floorLog.seen[0].frame);

    const glm::vec3 at = body.GetTransform().Position();
    EXPECT_NEAR(at.x, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, 1.0f, 1e-3f);
    EXPECT_NEAR(at.y, c.restHeight, 0.02f);
    // The transform is written from the simulated body. Under the turned parent, a wrong
    // conversion to local space would show up here as a gap between the two.
    EXPECT_NEAR(glm::distance(at, rb.Position()), 0.0f, 1e-4f) << "transform and body agree";

    // Points in world space on the floor's top, normals facing the side that is told.
    ASSERT_FALSE(log.seen[0].points.empty());
    for (const engine::ContactPoint& p : log.seen[0].points) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        // A loose bound that grows with the scale, since a wide box may report contact points at
        // its corners and not just below its origin.
        EXPECT_NEAR(p.point.x, 1.0f, 2.0f * c.scale.x);
        EXPECT_GT(p.normal.y, 0.99f);
    }
    for (const engine::ContactPoint& p : floorLog.seen[0].points)
        EXPECT_LT(p.normal.y, -0.99f);
    // The floor came up at the falling body: the other side's velocity relative to this one.
    EXPECT_GT(log.seen[0].relativeVelocity.y, 3.0f);
    // The bound of 3 leaves ample room: the shortest drop is 1.5 units, which ends at about sqrt(2
    // * 9.81 * 1.5) = 5.4 units per second. The two sides see the same motion with opposite signs.
    EXPECT_LT(floorLog.seen[0].relativeVelocity.y, -3.0f);
}

// Rest heights by example: the scaled box is 0.5 * 2 = 1 high, so its origin rests at 0.5. The
// capsule's centre is raised by half its height, so its lowest point is the origin itself and it
// rests at 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DropTest,
    ::testing::Values(
        DropCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->m_Radius = 0.3f; },
                 glm::vec3(1), 0.3f, false},
        DropCase{"ScaledBox",
                 [](GameObject& o) {
                     o.AddComponent<BoxCollider>()->m_Size = {1, 0.5f, 1};
                 },
                 glm::vec3(2), 0.5f, false},
        DropCase{"OffsetCapsule",
                 [](GameObject& o) {
                     auto* c = o.AddComponent<CapsuleCollider>();
                     c->m_Radius = 0.3f;
                     c->m_Height = 1.4f;
                     c->m_Center = {0, 0.7f, 0};
                 },
                 glm::vec3(1), 0.0f, false},
        DropCase{"SphereUnderATurnedParent",
                 [](GameObject& o) { o.AddComponent<SphereCollider>()->m_Radius = 0.3f; },
                 glm::vec3(1), 0.3f, true},
        DropCase{"TwoBoxesOneBody",
                 [](GameObject& o) {
                     auto* left = o.AddComponent<BoxCollider>();
                     left->m_Size = {0.5f, 0.5f, 0.5f};
                     left->m_Center = {-0.5f, 0, 0};
                     // The taller box reaches 0.5 below the origin and the other one 0.25, so this
                     // one carries the body while its neighbour hovers above the floor. The body
                     // as a whole must still report a single Enter.
                     auto* right = o.AddComponent<BoxCollider>();
                     right->m_Size = {0.5f, 1.0f, 0.5f};
                     right->m_Center = {0.5f, 0, 0};
                 },
                 glm::vec3(1), 0.5f, false}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// The test makes the first throw itself and the Bouncer makes the next one when the ball lands.
// Counts therefore include one Enter from settling, then one Enter for each landing, and one Exit
// for each throw.
TEST_F(PhysicsSceneTest, EveryBounceBeginsANewCollisionAndReachesTheApexOfTheForceLaw) {
    Floor();
    GameObject& ball = Ball({0, 0.5f, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.m_FreezeRotationX = rb.m_FreezeRotationY = rb.m_FreezeRotationZ = true;
    ContactRecorder& log = Record(ball);
    Seconds(0.5);
    ASSERT_EQ(log.Count(K::Enter), 1) << "resting before the first throw";
    // Measured, not assumed to be the radius, so that a small resting penetration does not distort
    // the apex height.
    const float rest = ball.GetTransform().Position().y;

    // Added once the ball has settled, so the first contact with the floor does not trigger a
    // throw.
    auto& bouncer = Add<Bouncer>(ball);
    rb.SetVelocity({0, 0, 0});
    rb.AddForce({0, bouncer.force, 0});
    float apex = rest;
    for (int i = 0; i < 100; ++i) {  // 2 s
        Frames(1);
        apex = std::max(apex, ball.GetTransform().Position().y);
    }

    // v0 = F h / m less the step's own gravity; a throw of 280 N on 1 kg lasts about 1.1 s.
    const float h = 0.02f;
    const float v0 = bouncer.force * h / rb.Mass() - 9.81f * h;
    // With 280 N on 1 kg, v0 is 5.6 - 0.196 = 5.4 and the rise about 1.49 units. The tolerance v0
    // * h, about 0.11, is the distance covered in one step, because the height is sampled once per
    // frame and the integration is stepwise.
    EXPECT_NEAR(apex - rest, v0 * v0 / (2 * 9.81f), v0 * h);
    EXPECT_EQ(log.Count(K::Enter), 1 + bouncer.bounces);
    EXPECT_EQ(bouncer.bounces, 1) << "one landing in 2 s";
    // The test's own throw and the Bouncer's each lift the ball off. The second flight is still
    // under way when the 2 s end, so it adds an Exit but no further Enter.
    EXPECT_EQ(log.Count(K::Exit), 1 + bouncer.bounces) << "each throw ends the contact";
}

struct CarryCase {
    const char* name;
    bool dynamicCarrier;  // moved by its own velocity, else by its transform
};

class CarriedBallTest : public PhysicsSceneTest, public ::testing::WithParamInterface<CarryCase> {};

// The heights decide who touches the hoop. Its lower edge is at y = 1.5, the capsule's top at 1.4,
// and the ball spans 1.25 to 1.75. The ball alone passes through it, so whatever the runner hears
// comes from its child's trigger.
TEST_P(CarriedBallTest, TriggerOnAChildEntersAHoopOnceAndTheCarrierHearsIt) {
    // Above the runner's capsule, low enough for the ball it carries.
    GameObject& hoop = Box("Hoop", {0, 2.0f, 5}, {2, 1, 0.2f});
    ContactRecorder& hoopLog = Record(hoop);
    GameObject& runner = Make("Runner");
    runner.GetTransform().SetPosition({0, 0.7f, 0});
    auto& body = Add<CapsuleCollider>(runner);
    body.m_Radius = 0.3f;
    body.m_Height = 1.4f;
    auto& rb = Add<Rigidbody>(runner);
    rb.m_UseGravity = false;
    // A kinematic runner is placed by its transform each frame, while a dynamic one is given a
    // velocity once. The expected messages are the same for both.
    rb.m_IsKinematic = !GetParam().dynamicCarrier;
    ContactRecorder& runnerLog = Record(runner);
    // The ball sits against the runner's own capsule: it must not count as entering it.
    GameObject& ball = Make("Ball", &runner);
    ball.GetTransform().SetLocalPosition({0, 0.8f, 0.2f});
    auto& ballCollider = Add<SphereCollider>(ball);
    ballCollider.m_Radius = 0.25f;
    ballCollider.m_IsTrigger = true;
    ContactRecorder& ballLog = Record(ball);

    Frames(1);
    if (GetParam().dynamicCarrier) rb.SetVelocity({0, 0, 5});
    for (int i = 1; i <= 100; ++i) {  // 2 s at 5 units/s
        // A tenth of a unit per 0.02 s frame equals the 5 units per second of the dynamic case, so
        // both runners end near z = 10.
        if (!GetParam().dynamicCarrier) runner.GetTransform().SetPosition({0, 0.7f, 0.1f * i});
        Frames(1);
    }

    EXPECT_NEAR(runner.GetTransform().Position().z, 10.0f, 0.15f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 10.2f, 0.15f);
    // Exact lists: a contact between the ball and its carrier's capsule, or a repeated Enter while
    // inside the hoop, would add entries.
    EXPECT_EQ(ballLog.Kinds(), (std::vector<K>{K::TriggerEnter, K::TriggerExit}));
    EXPECT_EQ(hoopLog.Kinds(), (std::vector<K>{K::TriggerEnter, K::TriggerExit}));
    EXPECT_EQ(runnerLog.Kinds(), (std::vector<K>{K::TriggerEnter, K::TriggerExit}));
    ASSERT_FALSE(ballLog.seen.empty());
    // Each side is told the collider it met, so the hoop learns of the ball's own collider and not
    // the runner's capsule.
    EXPECT_EQ(ballLog.seen[0].otherCollider, hoop.GetComponent<BoxCollider>());
    EXPECT_EQ(hoopLog.seen[0].otherCollider, &ballCollider);
    // The ball has no Rigidbody of its own; it resolves to the one on its parent.
    EXPECT_EQ(ballCollider.AttachedRigidbody(), &rb);
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarriedBallTest,
                         ::testing::Values(CarryCase{"KinematicMovedByTransform", false},
                                           CarryCase{"DynamicMovedByVelocity", true}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// The tag starts as a separate trigger inside the runner, then becomes its child and so part of
// what the runner's Rigidbody carries. Objects moving with the same Rigidbody must not report each
// other, even though they still overlap.
TEST_F(PhysicsSceneTest, ColliderReparentedUnderARunnerFollowsItAndNeverTouchesIt) {
    GameObject& gate = Box("Gate", {0, 1, 6}, {3, 3, 0.1f}, /*trigger=*/true);
    ContactRecorder& gateLog = Record(gate);
    GameObject& runner = Ball({0, 1, 0}, 0.5f, "Runner");
    runner.GetComponent<Rigidbody>()->m_UseGravity = false;
    ContactRecorder& runnerLog = Record(runner);
    GameObject& tag = Box("Tag", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, /*trigger=*/true);
    Frames(1);
    ASSERT_EQ(runnerLog.Count(K::TriggerEnter), 1) << "a loose tag inside the runner overlaps it";

    tag.GetTransform().SetParent(&runner.GetTransform());
    // This frame lets the adoption take effect and the old overlap end before the runner sets off,
    // which keeps the order of messages below fixed.
    Frames(1);
    runner.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Seconds(1.0);

    EXPECT_NEAR(tag.GetTransform().Position().z, 10.0f, 0.25f);
    EXPECT_EQ(gateLog.Count(K::TriggerEnter), 2) << "the runner and its tag, once each";
    // Adopting the tag ends its overlap with the runner (told once, not once per side); then the
    // runner hears its own way through the gate and its tag's.
    std::vector<std::pair<K, std::string>> heard;
    for (const Seen& s : runnerLog.seen)
        heard.emplace_back(s.kind, s.other);
    // By the runner's centre, the runner enters the gate at z = 5.45 and the tag at 5.8; the tag
    // leaves at 6.2 and the runner at 6.55. Both enters therefore precede both exits.
    EXPECT_EQ(heard, (std::vector<std::pair<K, std::string>>{{K::TriggerEnter, "Tag"},
                                                             {K::TriggerExit, "Tag"},
                                                             {K::TriggerEnter, "Gate"},
                                                             {K::TriggerEnter, "Gate"},
                                                             {K::TriggerExit, "Gate"},
                                                             {K::TriggerExit, "Gate"}}));
}

// The number of overlaps each mode is expected to notice; Enter and Exit counts must both match
// it.
struct FastCase {
    const char* name;
    CollisionDetection detection;
    int enters;
};

class ContinuousColliderTest : public PhysicsSceneTest,
                               public ::testing::WithParamInterface<FastCase> {};

// At 30 units per second a step covers 0.6. Ball and wall overlap while the ball's centre is
// between z = 4.85 and 5.15, but steps from 0 land on 4.8 and 5.4. Checking end positions alone
// misses the wall, and sweeping the path finds it. Changing the speed, sizes or start could let
// the Discrete case hit by chance.
TEST_P(ContinuousColliderTest, ThirtyUnitsPerSecondThroughATenthOfAUnit) {
    GameObject& wall = Box("Wall", {0, 1, 5}, {2, 2, 0.1f}, /*trigger=*/true);
    ContactRecorder& wallLog = Record(wall);
    GameObject& ball = Ball({0, 1, 0}, 0.1f);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.m_UseGravity = false;
    rb.m_CollisionDetection = GetParam().detection;
    ContactRecorder& ballLog = Record(ball);
    Frames(1);
    rb.SetVelocity({0, 0, 30});
    Seconds(0.5);

    // The wall is a trigger, so even a detected pass must not slow the ball: 0.5 s at full speed
    // gives 15 units.
    EXPECT_GT(ball.GetTransform().Position().z, 14.0f);
    EXPECT_EQ(ballLog.Count(K::TriggerEnter), GetParam().enters);
    EXPECT_EQ(wallLog.Count(K::TriggerEnter), GetParam().enters);
    EXPECT_EQ(ballLog.Count(K::TriggerExit), GetParam().enters);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousColliderTest,
                         ::testing::Values(FastCase{"Continuous", CollisionDetection::Continuous,
                                                    1},
                                           FastCase{"Discrete", CollisionDetection::Discrete, 0}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// A way to take the floor out of the simulation and its inverse. Both functions get the floor and
// its parent, since one case acts on the parent alone.
struct OffCase {
    const char* name;
    std::function<void(GameObject& floor, GameObject& stand)> switchOff;
    std::function<void(GameObject& floor, GameObject& stand)> switchOn;
};

class TakesNoPartTest : public PhysicsSceneTest, public ::testing::WithParamInterface<OffCase> {};

// The floor is switched off before any frame has run. Afterwards it must neither hold the ball,
// nor send messages, nor answer queries, whichever way it was removed.
TEST_P(TakesNoPartTest, BallFallsThroughUntilTheFloorIsBack) {
    GameObject& stand = Make("Stand");
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false, &stand);
    ContactRecorder& floorLog = Record(floor);
    GetParam().switchOff(floor, stand);
    GameObject& ball = Ball({0, 2, 0});
    ContactRecorder& ballLog = Record(ball);
    Seconds(1.0);

    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(ballLog.seen.empty());
    EXPECT_TRUE(floorLog.seen.empty());
    // The ray and the sphere probe at x = 5, z = 5, well away from the ball falling at the origin,
    // so an answer could come from the floor alone.
    EXPECT_FALSE(physics.Raycast({5, 5, 5}, {0, -1, 0}, 10).has_value());
    EXPECT_TRUE(physics.OverlapSphere({5, -0.5f, 5}, 1).empty());

    GetParam().switchOn(floor, stand);
    ball.GetTransform().SetPosition({0, 2, 0});
    // After a second of falling the ball moves at nearly 10 units per second. Moving its transform
    // does not stand in for clearing that speed, so the second drop is started from rest
    // explicitly.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Seconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    // The logs were never cleared, so a single Enter also shows that switching the floor back on
    // told nobody of a contact by itself.
    EXPECT_EQ(ballLog.Kinds(), std::vector<K>{K::Enter});
    EXPECT_EQ(floorLog.Kinds(), std::vector<K>{K::Enter});
}

INSTANTIATE_TEST_SUITE_P(
    Switches, TakesNoPartTest,
    ::testing::Values(
        OffCase{
            "DisabledCollider",
            [](GameObject& f, GameObject&) { f.GetComponent<BoxCollider>()->SetEnabled(false); },
            [](GameObject& f, GameObject&) { f.GetComponent<BoxCollider>()->SetEnabled(true); }},
        OffCase{"InactiveObject", [](GameObject& f, GameObject&) { f.SetActive(false); },
                [](GameObject& f, GameObject&) { f.SetActive(true); }},
        OffCase{"InactiveParent", [](GameObject&, GameObject& s) { s.SetActive(false); },
                [](GameObject&, GameObject& s) { s.SetActive(true); }}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Four bodies to start with: the floor, the runner, the trigger it carries and the coin. The
// carried trigger counts separately although it moves with the runner.
TEST_F(PhysicsSceneTest, DestroyedObjectsLeaveNoBodyBehind) {
    Floor();
    GameObject& runner = Ball({0, 0.5f, 0}, 0.5f, "Runner");
    Box("Ball", {0, 1.2f, 0}, {0.3f, 0.3f, 0.3f}, true, &runner);
    Box("Coin", {3, 1, 0}, {0.5f, 0.5f, 0.1f}, true);
    Frames(5);
    ASSERT_EQ(Bodies(), 4u);
    // The runner's top is at y = 1, so a probe of 0.05 around y = 1.2 meets nothing but the
    // carried box.
    ASSERT_EQ(physics.OverlapSphere({0, 1.2f, 0}, 0.05f).size(), 1u);

    scene().Destroy(runner);
    EXPECT_EQ(Bodies(), 4u) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Bodies(), 2u) << "the runner and the ball it carried are gone";
    // A wider probe than before: reaching down to y = 0.9, it would also find the runner's sphere
    // if that had been left behind.
    EXPECT_TRUE(physics.OverlapSphere({0, 1.2f, 0}, 0.3f).empty());
    // Further steps after the removal exercise the world without the destroyed bodies.
    Frames(5);

    // Destroying only the Rigidbody leaves its collider behind as a static one.
    GameObject& crate = Ball({5, 0.5f, 5}, 0.5f, "Crate");
    Frames(2);
    scene().Destroy(*crate.GetComponent<Rigidbody>());
    Frames(1);
    // Floor, coin and crate. The crate swaps its moving body for a static one, so the count stays
    // the same, and the ray hit must name its collider without a Rigidbody.
    EXPECT_EQ(Bodies(), 3u);
    const auto hit = physics.Raycast({5, 5, 5}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, crate.GetComponent<SphereCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
}

struct DuringCase {
    const char* name;
    // Run by the floor's first recorder when the ball lands. The floor was made first, so its
    // side of the contact is told first.
    std::function<void(GameObject& floor, GameObject& ball)> act;
    // The whole journal in order, as label and kind. The run goes on after the landing, so an Exit
    // told later would also have to appear here.
    std::vector<std::string> told;
};

class DuringDeliveryTest : public PhysicsSceneTest,
                           public ::testing::WithParamInterface<DuringCase> {};

// Four recorders write to one journal, so the order of calls across objects and components can be
// compared directly. The first of them changes the scene while the rest are still waiting to be
// told.
TEST_P(DuringDeliveryTest, ComponentsSwitchedOffByAnEarlierHandlerAreNotCalled) {
    std::vector<std::string> journal;
    // Stores a pointer to the journal in the recorder, so the vector is declared ahead of
    // everything that writes to it.
    const auto record = [&](GameObject& object, const char* label) -> ContactRecorder& {
        ContactRecorder& r = Record(object);
        r.journal = &journal;
        r.label = label;
        return r;
    };
    GameObject& floor = Floor();
    ContactRecorder& floorFirst = record(floor, "floor1");
    record(floor, "floor2");
    GameObject& ball = Ball({0, 1, 0});
    record(ball, "ball1");
    record(ball, "ball2");
    // Set once both objects exist, because the action captures them by reference. The ball falls
    // for about 0.3 s first, so it has not yet landed.
    floorFirst.action = [&](ContactRecorder&) { GetParam().act(floor, ball); };
    Seconds(1.0);

    EXPECT_EQ(journal, GetParam().told);
}

// Whether a recorder is called is decided when its turn comes, not when delivery starts.
// Deactivating the ball silences both of its recorders, while disabling one component silences
// that one alone. Neither deactivating nor destroying the ball is followed by an Exit on the
// floor's side.
INSTANTIATE_TEST_SUITE_P(
    Acts, DuringDeliveryTest,
    ::testing::Values(
        DuringCase{"Nothing",
                   [](GameObject&, GameObject&) {},
                   {"floor1:Enter", "floor2:Enter", "ball1:Enter", "ball2:Enter"}},
        DuringCase{"DeactivateTheBall",
                   [](GameObject&, GameObject& b) { b.SetActive(false); },
                   {"floor1:Enter", "floor2:Enter"}},
        DuringCase{"DisableTheBallsFirstRecorder",
                   [](GameObject&, GameObject& b) {
                       // Finds the first recorder, ball1, so ball2 on the same object must still
                       // be told. The case after this one picks the floor's last component, which
                       // is floor2.
                       b.GetComponent<ContactRecorder>()->SetEnabled(false);
                   },
                   {"floor1:Enter", "floor2:Enter", "ball2:Enter"}},
        DuringCase{"DisableTheNextRecorderHere",
                   [](GameObject& f, GameObject&) { f.Components().back()->SetEnabled(false); },
                   {"floor1:Enter", "ball1:Enter", "ball2:Enter"}},
        // Destruction waits for the end of the frame: this contact is still told in full.
        DuringCase{"DestroyTheBall",
                   [](GameObject&, GameObject& b) { b.GetScene().Destroy(b); },
                   {"floor1:Enter", "floor2:Enter", "ball1:Enter", "ball2:Enter"}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace engine::physics::scene_tests
