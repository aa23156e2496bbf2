// A step visits only the colliders whose transform moved or whose object changed layer, plus a
// trigger-switch check on each. These tests change a collider that has stood still in every way
// that matters and look straight into the bodies underneath, because the component layer's own
// queries would bring the bodies up to date by themselves and hide a change the step missed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

struct ChangeCase {
    const char* name;
    bool startAsTrigger;
    std::function<void(GameObject& box, GameObject& holder, GameObject& base, GameObject& away)>
        change;
    // A ray straight down from here, 10 units long.
    glm::vec3 rayFrom;
    std::uint32_t mask;
    TriggerQuery triggers;
    bool hitBefore;
    bool hitAfter;
};

// A unit box at the origin held by two plain objects (Base > Holder > Box), and a plain object
// ten units down the track to re-parent it to.
class StillColliderChangeTest : public PhysicsSceneTest,
                                public ::testing::WithParamInterface<ChangeCase> {
protected:
    std::optional<physics::RaycastHit> Ray(const ChangeCase& c) {
        return physics.Bodies().Raycast(c.rayFrom, {0, -1, 0}, 10, c.mask, c.triggers);
    }
};

TEST_P(StillColliderChangeTest, TheNextStepHandsTheChangeToItsBody) {
    const ChangeCase& c = GetParam();
    GameObject& base = Make("Base");
    GameObject& holder = Make("Holder", &base);
    GameObject& box = Box("Box", {0, 0, 0}, {1, 1, 1}, c.startAsTrigger, &holder);
    GameObject& away = Make("Away");
    away.GetTransform().SetPosition({0, 0, 10});
    Frames(3);
    ASSERT_EQ(Ray(c).has_value(), c.hitBefore) << "the case must start from the other answer";

    c.change(box, holder, base, away);
    Frames(1);

    const auto hit = Ray(c);
    ASSERT_EQ(hit.has_value(), c.hitAfter);
    if (hit) {
        EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f) << "the top face of the box";
    }
}

constexpr std::uint32_t kAll = 0xffffffffu;

INSTANTIATE_TEST_SUITE_P(
    Changes, StillColliderChangeTest,
    ::testing::Values(
        ChangeCase{"NewLayer",
                   false,
                   [](GameObject& box, GameObject&, GameObject&, GameObject&) { box.SetLayer(4); },
                   {0, 5, 0},
                   1u << 4,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"OffTheOldLayer",
                   false,
                   [](GameObject& box, GameObject&, GameObject&, GameObject&) { box.SetLayer(4); },
                   {0, 5, 0},
                   1u << 0,
                   TriggerQuery::Include,
                   true,
                   false},
        ChangeCase{"TriggerSwitchedOn",
                   false,
                   [](GameObject& box, GameObject&, GameObject&, GameObject&) {
                       box.GetComponent<BoxCollider>()->m_IsTrigger = true;
                   },
                   {0, 5, 0},
                   kAll,
                   TriggerQuery::Ignore,
                   true,
                   false},
        ChangeCase{"TriggerSwitchedOff",
                   true,
                   [](GameObject& box, GameObject&, GameObject&, GameObject&) {
                       box.GetComponent<BoxCollider>()->m_IsTrigger = false;
                   },
                   {0, 5, 0},
                   kAll,
                   TriggerQuery::Ignore,
                   false,
                   true},
        ChangeCase{"OwnMove",
                   false,
                   [](GameObject& box, GameObject&, GameObject&, GameObject&) {
                       box.GetTransform().SetPosition({0, 0, 4});
                   },
                   {0, 5, 4},
                   kAll,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"ParentMoved",
                   false,
                   [](GameObject&, GameObject& holder, GameObject&, GameObject&) {
                       holder.GetTransform().SetPosition({0, 0, 4});
                   },
                   {0, 5, 4},
                   kAll,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"GrandparentMoved",
                   false,
                   [](GameObject&, GameObject&, GameObject& base, GameObject&) {
                       base.GetTransform().SetPosition({0, 0, 4});
                   },
                   {0, 5, 4},
                   kAll,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"GrandparentMovedAwayFromTheOldPlace",
                   false,
                   [](GameObject&, GameObject&, GameObject& base, GameObject&) {
                       base.GetTransform().SetPosition({0, 0, 4});
                   },
                   {0, 5, 0},
                   kAll,
                   TriggerQuery::Include,
                   true,
                   false},
        ChangeCase{"ParentScaled",
                   false,
                   [](GameObject&, GameObject& holder, GameObject&, GameObject&) {
                       holder.GetTransform().SetLocalScale({4, 1, 1});
                   },
                   {1.5f, 5, 0},
                   kAll,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"ReparentedInPlaceOfTheNewParent",
                   false,
                   [](GameObject& box, GameObject&, GameObject&, GameObject& away) {
                       box.GetTransform().SetParent(&away.GetTransform(),
                                                    /*keepWorldPlacement=*/false);
                   },
                   {0, 5, 10},
                   kAll,
                   TriggerQuery::Include,
                   false,
                   true},
        ChangeCase{"MovedAndRelayeredInOneFrame",
                   false,
                   [](GameObject& box, GameObject& holder, GameObject&, GameObject&) {
                       holder.GetTransform().SetPosition({0, 0, 4});
                       box.SetLayer(7);
                   },
                   {0, 5, 4},
                   1u << 7,
                   TriggerQuery::Include,
                   false,
                   true}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Two colliders with bodies of their own on one object: switching one off must not stop the
// other from following the object.
TEST_F(PhysicsSceneTest, ACollidersNeighbourSwitchedOffLeavesItFollowingTheObject) {
    GameObject& post = Make("Post");
    auto& box = Add<BoxCollider>(post);
    auto& sphere = Add<SphereCollider>(post);
    sphere.m_Center = {0, 3, 0};
    Frames(2);
    ASSERT_EQ(Bodies(), 2u);

    sphere.SetEnabled(false);
    post.GetTransform().SetPosition({6, 0, 0});
    Frames(1);
    EXPECT_EQ(Bodies(), 1u);
    const auto moved = physics.Bodies().Raycast({6, 1.5f, 0}, {0, -1, 0}, 5);
    ASSERT_TRUE(moved.has_value()) << "the box followed its object";
    EXPECT_NEAR(moved->point.y, 0.5f, 1e-4f);
    EXPECT_FALSE(physics.Bodies().Raycast({0, 1.5f, 0}, {0, -1, 0}, 5).has_value());

    // Back on, the sphere is made where the object is now and follows it from there.
    sphere.SetEnabled(true);
    Frames(1);
    post.GetTransform().SetPosition({6, 0, 5});
    Frames(1);
    const auto top = physics.Bodies().Raycast({6, 10, 5}, {0, -1, 0}, 20);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->point.y, 3.5f, 1e-4f) << "the top of the sphere";
    EXPECT_EQ(box.GetTransform().ChangeList(), sphere.GetTransform().ChangeList());
}

// A trigger shrunk to nothing on its way out (a coin being picked up) is not a broken collider:
// nothing is logged, its body stays, and scaled back up it is whole again, on its own body.
TEST_F(PhysicsSceneTest, AColliderScaledToNothingKeepsItsBodyAndGrowsBack) {
    GameObject& coin = Box("Coin", {0, 0, 0}, {1, 1, 1}, true);
    Frames(2);
    ASSERT_EQ(Bodies(), 1u);

    LogCapture log;
    for (float scale : {0.5f, 0.1f, 0.0f}) {
        coin.GetTransform().SetLocalScale(glm::vec3(scale));
        Frames(1);
    }
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "a shrink to nothing is no error";

    coin.GetTransform().SetLocalScale({1, 1, 1});
    Frames(1);
    const auto top =
        physics.Bodies().Raycast({0, 5, 0}, {0, -1, 0}, 10, 0xffffffffu, TriggerQuery::Include);
    ASSERT_TRUE(top.has_value()) << "the trigger grew back";
    EXPECT_NEAR(top->point.y, 0.5f, 1e-4f) << "the top face at full size";
}

// Through contacts, not queries: a ball resting on a lid falls through it once the lid becomes
// a trigger; it is told the touch ended, of the trigger on its way, then of the floor below.
TEST_F(PhysicsSceneTest, ABallFallsThroughALidSwitchedToATrigger) {
    Floor();
    GameObject& lid = Box("Lid", {0, 2, 0}, {4, 0.2f, 4});
    GameObject& ball = Ball({0, 2.7f, 0});
    Seconds(1.0);
    ASSERT_NEAR(ball.GetTransform().Position().y, 2.6f, 0.05f) << "resting on the lid";
    ContactRecorder& recorder = Record(ball);

    lid.GetComponent<BoxCollider>()->m_IsTrigger = true;
    Seconds(1.0);

    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "resting on the floor";
    std::vector<std::string> told;
    for (const Seen& seen : recorder.seen) {
        static constexpr const char* kNames[] = {"Enter", "Exit", "TriggerEnter", "TriggerExit"};
        told.push_back(std::string(kNames[seen.kind]) + " " + seen.other);
    }
    ASSERT_GE(told.size(), 4u);
    told.resize(4);
    EXPECT_EQ(told, (std::vector<std::string>{"Exit Lid", "TriggerEnter Lid", "TriggerExit Lid",
                                              "Enter Floor"}));
}

using PhysicsSystemLifetimeTest = testing_support::SceneFixture;

TEST_F(PhysicsSystemLifetimeTest, ASystemGoneLeavesNoTransformWatched) {
    GameObject& box = Make("Box");
    Add<BoxCollider>(box);
    auto physics = std::make_unique<PhysicsSystem>(world);
    Frames(1);
    ASSERT_NE(box.GetTransform().ChangeList(), nullptr);

    box.GetTransform().SetPosition({0, 0, 3});  // listed with the system about to go
    physics.reset();
    EXPECT_EQ(box.GetTransform().ChangeList(), nullptr);
    box.GetTransform().SetPosition({0, 0, 4});
    Frames(1);
}

}  // namespace
}  // namespace engine::physics::scene_tests
