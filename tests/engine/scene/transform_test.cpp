/*
 * Checks how a transform's local and world placement follow from each other through its parents,
 * and how SetParent changes them. Each test builds a small hierarchy, moves it and compares
 * positions or angles within a tolerance, since rotations leave rounding errors. Reparenting is
 * also checked for its effect on activity and on the scene's roots.
 */
#include <glm/gtc/quaternion.hpp>

#include "support/scene_fixture.h"

namespace {

using TransformTest = testing_support::SceneFixture;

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
    // The way back: (10, 4, 0) less the parent's (10, 0, 0) is (0, 4, 0). The turn about y leaves
    // that alone, and dividing by the scale of 2 gives (0, 2, 0).
    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto& a = Make("A");
    a.GetTransform().SetPosition({5, 0, 0});
    a.GetTransform().SetEulerAngles({0, 0, 30});
    auto& b = Make("B");
    b.GetTransform().SetPosition({1, 2, 3});

    // With true the world position stays and the local one is recomputed; with false, further
    // down, the local numbers stay and the object moves in the world.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});
    b.GetTransform().SetParent(nullptr, true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});

    b.GetTransform().SetLocalPosition({1, 0, 0});
    b.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(b.GetTransform().LocalPosition(), {1, 0, 0});
    ExpectNear(b.GetTransform().Position(),
               {5 + std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0});
    EXPECT_EQ(scene().Roots().size(), 1u);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAndACycleIsRefused) {
    auto& off = Make("Off");
    off.SetActive(false);
    auto& o = Make("O");
    auto& child = Make("Child", &o);
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(o.ActiveInHierarchy());
    o.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(o.ActiveInHierarchy());
    // Child already sits under O, so this would close a loop. The call changes nothing and O stays
    // a root.
    o.GetTransform().SetParent(&child.GetTransform());
    EXPECT_EQ(o.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, LeanReadsBackIn360Range) {
    auto& o = Make("O");
    o.GetTransform().SetLocalEulerAngles({-10, 0, 0});
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().x, 350.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 350.0f, 1e-3f);
}

}  // namespace
