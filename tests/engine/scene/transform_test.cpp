/*
 * Checks how transforms combine through their parents, and that values kept between moves never go
 * stale. Placement, turning and reparenting are tested by comparing world and local values by
 * hand-worked numbers. The parameterised suite moves a root twice and looks at a watched leaf in
 * between, each case in another way, because a look may reset the mark that tells the second move
 * what has to be refreshed.
 */
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "support/scene_fixture.h"

namespace {

using TransformTest = testing_support::SceneFixture;

// Compares component by component, so a failure names the axis; the tolerance leaves room for
// float error from turns.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto& parent = Make("P");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = Make("C", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Turned 90 about y, +z points to +x; scaled by 2.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    child.GetTransform().SetPosition({10, 4, 0});
    // Worked back through the parent: {10, 4, 0} less its position is {0, 4, 0}, the turn about y
    // leaves that as it is, and the scale of 2 halves it to {0, 2, 0}.
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
}

// Turning a child in the world works from its parent's inverse turn, which is kept between moves:
// a turn of the parent in between must not leave the child turned by the old one.
TEST_F(TransformTest, WorldTurnFollowsAParentTurnedInBetween) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    engine::Transform& p = parent.GetTransform();
    engine::Transform& c = child.GetTransform();
    const glm::quat wanted = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    p.SetLocalEulerAngles({0, 90, 0});
    // Needs the parent's inverse turn, so it is worked out for 90 degrees here and would be wrong
    // after the next line if it were kept.
    c.SetRotation(wanted);
    p.SetLocalEulerAngles({0, -45, 0});
    c.SetPositionAndRotation({1, 2, 3}, wanted);
    // A quaternion and its negative are the same turn, so the dot product may come out as 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(c.Rotation(), wanted)), 1.0f, 1e-5f);
    ExpectNear(c.Position(), {1, 2, 3});
    p.SetLocalEulerAngles({0, 10, 0});
    c.SetRotation(wanted);
    EXPECT_NEAR(glm::abs(glm::dot(c.Rotation(), wanted)), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto& a = Make("A");
    a.GetTransform().SetPosition({5, 0, 0});
    a.GetTransform().SetEulerAngles({0, 0, 30});
    auto& b = Make("B");
    b.GetTransform().SetPosition({1, 2, 3});

    // With true the world position is kept and the local one is recomputed; with false further
    // down it is the other way round.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});
    b.GetTransform().SetParent(nullptr, true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});

    b.GetTransform().SetLocalPosition({1, 0, 0});
    b.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(b.GetTransform().LocalPosition(), {1, 0, 0});
    // The kept local {1, 0, 0} is now read in A's frame, turned 30 degrees about z and moved by 5:
    // about {5.87, 0.5, 0}.
    ExpectNear(b.GetTransform().Position(),
               {5 + std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0});
    // Two objects exist, but B hangs under A and no longer counts as a root.
    EXPECT_EQ(scene().Roots().size(), 1u);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAndACycleIsRefused) {
    auto& off = Make("Off");
    off.SetActive(false);
    auto& o = Make("O");
    auto& child = Make("Child", &o);
    o.GetTransform().SetParent(&off.GetTransform());
    // o's own flag was never touched; it is inactive through its new parent alone and recovers
    // once it is a root again.
    EXPECT_FALSE(o.ActiveInHierarchy());
    o.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(o.ActiveInHierarchy());
    // Child is already below o, so this would close a loop. The call leaves o a root.
    o.GetTransform().SetParent(&child.GetTransform());
    EXPECT_EQ(o.GetTransform().Parent(), nullptr);
}

// Root > Mid > Leaf, Leaf watched. A move marks the subtree below it once; a second move must still
// reach a transform that was looked at in between, however it was looked at.
struct SecondMoveCase {
    const char* name;
    /// `seen`: the pose version, for a look that reads it.
    std::function<void(engine::Transform& leaf, engine::TransformChangeList& list,
                       std::uint64_t& seen)>
        look;
    std::function<void(engine::Transform& leaf, engine::TransformChangeList& list,
                       std::uint64_t seen)>
        check;
};

// The fixture supplies the world, the parameter the pair of functions: look runs between the two
// moves, check after the second.
class TransformSecondMoveTest : public testing_support::SceneFixture,
                                public ::testing::WithParamInterface<SecondMoveCase> {};

TEST_P(TransformSecondMoveTest, ReachesWhatWasLookedAtAfterTheFirst) {
    engine::Transform& root = Make("Root").GetTransform();
    engine::GameObject& mid = Make("Mid", &root.GetGameObject());
    engine::Transform& leaf = Make("Leaf", &mid).GetTransform();
    // Gives the leaf an offset of its own, so its world position is the root's plus {0, 0, 1}
    // while Mid stays at the origin.
    leaf.SetLocalPosition({0, 0, 1});
    engine::TransformChangeList list;
    leaf.WatchChanges(&list);

    root.SetLocalPosition({1, 0, 0});
    std::uint64_t seen = 0;
    GetParam().look(leaf, list, seen);
    root.SetLocalPosition({5, 0, 0});
    GetParam().check(leaf, list, seen);
    // The list is a local and goes at the end of this body, while the leaf lives on in the scene,
    // so the leaf must let go of it first.
    leaf.WatchChanges(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TransformSecondMoveTest,
    ::testing::Values(
        SecondMoveCase{"PoseVersionRead",
                       [](engine::Transform& leaf, engine::TransformChangeList&,
                          std::uint64_t& seen) { seen = leaf.PoseVersion(); },
                       [](engine::Transform& leaf, engine::TransformChangeList&,
                          std::uint64_t seen) { EXPECT_NE(leaf.PoseVersion(), seen); }},
        SecondMoveCase{
            "ListCleared",
            [](engine::Transform&, engine::TransformChangeList& list, std::uint64_t&) {
                // Empties the list but leaves the leaf watched; the second move has to enter it
                // again.
                list.Clear();
            },
            [](engine::Transform& leaf, engine::TransformChangeList& list, std::uint64_t) {
                // Exactly one entry: the leaf is listed once, and the unwatched root and Mid are
                // not listed.
                EXPECT_EQ(list.Changed(), std::vector<engine::Transform*>{&leaf});
            }},
        SecondMoveCase{
            "WatchedAnew",
            [](engine::Transform& leaf, engine::TransformChangeList& list, std::uint64_t&) {
                leaf.WatchChanges(nullptr);
                // The watch starts afresh after the first move had already marked the subtree, and
                // that old mark must not keep the second move from reporting.
                leaf.WatchChanges(&list);
            },
            [](engine::Transform& leaf, engine::TransformChangeList& list, std::uint64_t) {
                EXPECT_EQ(list.Changed(), std::vector<engine::Transform*>{&leaf});
            }},
        SecondMoveCase{"WorldPositionRead",
                       [](engine::Transform& leaf, engine::TransformChangeList&, std::uint64_t&) {
                           ExpectNear(leaf.Position(), {1, 0, 1});
                       },
                       [](engine::Transform& leaf, engine::TransformChangeList&, std::uint64_t) {
                           ExpectNear(leaf.Position(), {5, 0, 1});
                       }},
        SecondMoveCase{"PlacedInTheWorld",
                       // Placing the leaf works from its parent's inverse, which the second move
                       // must not leave behind.
                       [](engine::Transform& leaf, engine::TransformChangeList&, std::uint64_t&) {
                           leaf.SetPosition({1, 2, 1});
                       },
                       [](engine::Transform& leaf, engine::TransformChangeList&, std::uint64_t) {
                           // Placed at {1, 2, 1} with the root at x = 1, the leaf has the local
                           // offset {0, 2, 1}; the root at x = 5 carries it to {5, 2, 1}.
                           ExpectNear(leaf.Position(), {5, 2, 1});
                           leaf.SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
                           // The world origin seen from a root at x = 5 is {-5, 0, 0}. An inverse
                           // kept from the first move would give -1.
                           ExpectNear(leaf.LocalPosition(), {-5, 0, 0});
                       }}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(TransformTest, LeanReadsBackIn360Range) {
    auto& o = Make("O");
    o.GetTransform().SetLocalEulerAngles({-10, 0, 0});
    // The angle set as -10 is read back as 360 - 10 = 350, so code comparing angles must not
    // expect the sign it put in.
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().x, 350.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 350.0f, 1e-3f);
}

}  // namespace
