/*
 * Checks that an engine::Ref reads empty once the object, component or scene it points into is
 * gone, and that FindFirst returns the first match among active objects in hierarchy order.
 * Destroy only requests the removal, so the tests run a frame before they look, whereas
 * LoadSceneNow has emptied the old references by the time it returns.
 */
#include "support/recorder.h"
#include "support/scene_fixture.h"

namespace {

using RefTest = testing_support::SceneFixture;

TEST_F(RefTest, ReferencesReadEmptyOnceTheTargetIsDestroyed) {
    auto& o = Make("O");
    auto& r = Add<testing_support::Recorder>(o);
    engine::Ref<engine::GameObject> objectRef(&o);
    engine::Ref<testing_support::Recorder> componentRef(&r);
    // A reference converted to the base type has to go empty along with the one it was made from.
    engine::Ref<engine::Component> baseRef = componentRef;
    scene().Destroy(o);
    EXPECT_TRUE(objectRef);  // deferred: still there during the frame of the request
    Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(RefTest, DestroyingOneComponentLeavesTheObject) {
    auto& o = Make("O");
    auto& r = Add<testing_support::Recorder>(o);
    engine::Ref<testing_support::Recorder> ref(&r);
    scene().Destroy(r);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<testing_support::Recorder>(), nullptr);
    EXPECT_NE(scene().FindObject("O"), nullptr);
}

TEST_F(RefTest, ReferencesIntoAReplacedSceneReadEmpty) {
    auto& o = Make("O");
    engine::Ref<engine::Transform> ref(&o.GetTransform());
    world.LoadSceneNow("Next", [](engine::Scene& s) { s.CreateObject("O"); });
    EXPECT_FALSE(ref);
}

TEST_F(RefTest, FindFirstSkipsInactiveObjectsAndFollowsHierarchyOrder) {
    auto& a = Make("A");
    auto& hidden = Make("Hidden", &a);
    Add<testing_support::QuietRecorder>(hidden).label = "hidden";
    auto& b = Make("B");
    Add<testing_support::QuietRecorder>(b).label = "b";
    // Depth-first, Hidden under A comes before B. With Hidden off the search falls through to "b",
    // and once it is on again "hidden" wins.
    hidden.SetActive(false);
    auto* found = scene().FindFirst<testing_support::QuietRecorder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "b");
    hidden.SetActive(true);
    EXPECT_EQ(scene().FindFirst<testing_support::QuietRecorder>()->label, "hidden");
}

}  // namespace
