// The list physics drains each step instead of visiting every collider: what a change lists, and
// that a transform never outlives its place on it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scene_fixture.h"

namespace engine {
namespace {

// One row of the table: `change` runs once both watches are set, and `listed` names the objects
// expected on the list afterwards, in list order. An empty `listed` means the change must put
// nothing there.
struct ListCase {
    const char* name;
    std::function<void(GameObject& parent, GameObject& child, GameObject& outsider)> change;
    std::vector<std::string> listed;
};

// Parent > Child are watched; Outsider is not.
class TransformChangeListTest : public testing_support::SceneFixture,
                                public ::testing::WithParamInterface<ListCase> {
protected:
    // Goes through each listed transform to its object's name, so a failed comparison prints names
    // instead of addresses. It dereferences the entries, so the listed objects must still be
    // alive.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const Transform* t : list.Changed())
            names.push_back(t->GetGameObject().Name());
        return names;
    }
    TransformChangeList list;
};

TEST_P(TransformChangeListTest, ListsEachChangedTransformOnceInTheOrderOfItsFirstChange) {
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    GameObject& outsider = Make("Outsider");
    // The child is watched before the parent on purpose of order: the first row expects Parent
    // ahead of Child, which holds only if the list follows the changes and not the order of
    // watching.
    child.GetTransform().WatchChanges(&list);
    parent.GetTransform().WatchChanges(&list);
    ASSERT_TRUE(list.Changed().empty()) << "watching is no change";

    GetParam().change(parent, child, outsider);
    EXPECT_EQ(Listed(), GetParam().listed);

    // Clearing must also let a transform be listed anew. In the first row the child is already
    // listed, so if its listed state outlived the clear, the move below would leave the list
    // empty.
    list.Clear();
    EXPECT_TRUE(list.Changed().empty());
    child.GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(Listed(), std::vector<std::string>{"Child"}) << "listed again after a clear";
    // The list is a member of this fixture and is destroyed before the base fixture, so the
    // transforms let go of it while it still exists.
    for (GameObject* watched : {&parent, &child})
        watched->GetTransform().WatchChanges(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChangeListTest,
    ::testing::Values(ListCase{"ParentMovedTwice",
                               [](GameObject& p, GameObject&, GameObject&) {
                                   // Moving the parent also moves the child in the world, so both
                                   // are listed, parent first. The rotation that follows changes
                                   // both again and must add no second entry.
                                   p.GetTransform().SetPosition({0, 0, 1});
                                   p.GetTransform().SetRotation(glm::quat(glm::vec3(0, 1, 0)));
                               },
                               {"Parent", "Child"}},
                      ListCase{"ChildTurnedThenParentScaled",
                               [](GameObject& p, GameObject& c, GameObject&) {
                                   // The child takes the first place by its own turn. Scaling the
                                   // parent then reaches the child too, but it keeps its one
                                   // entry, giving Child, Parent.
                                   c.GetTransform().SetLocalEulerAngles({0, 90, 0});
                                   p.GetTransform().SetLocalScale({2, 2, 2});
                               },
                               {"Child", "Parent"}},
                      ListCase{"LayerOfTheParentOnly",
                               [](GameObject& p, GameObject&, GameObject&) { p.SetLayer(3); },
                               {"Parent"}},
                      ListCase{
                          "SameLayerAgain",
                          [](GameObject& p, GameObject&, GameObject&) { p.SetLayer(p.Layer()); },
                          {}},
                      ListCase{"LayerOutOfRange",
                               [](GameObject& p, GameObject&, GameObject&) {
                                   LogCapture capture;
                                   p.SetLayer(40);
                               },
                               {}},
                      ListCase{"ChildReparentedToTheOutsider",
                               [](GameObject&, GameObject& c, GameObject& o) {
                                   // Only the child changes its place in the hierarchy, so neither
                                   // the parent it leaves nor the unwatched one it joins is
                                   // listed.
                                   c.GetTransform().SetParent(&o.GetTransform());
                               },
                               {"Child"}},
                      ListCase{"OutsiderMoved",
                               [](GameObject&, GameObject&, GameObject& o) {
                                   o.GetTransform().SetPosition({5, 0, 0});
                               },
                               {}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

using TransformChangeListLifetimeTest = testing_support::SceneFixture;

TEST_F(TransformChangeListLifetimeTest, ADestroyedOrRewatchedTransformLeavesTheList) {
    TransformChangeList first;
    TransformChangeList second;
    GameObject& doomed = Make("Doomed");
    GameObject& kept = Make("Kept");
    GameObject& moved = Make("Moved");
    for (GameObject* o : {&doomed, &kept, &moved}) {
        // Watching comes before the move, since a list gets only the changes made while it is
        // watching.
        o->GetTransform().WatchChanges(&first);
        o->GetTransform().SetPosition({1, 0, 0});
    }
    ASSERT_EQ(first.Changed().size(), 3u);

    // Switching lists takes the pending entry off `first` without carrying it over to `second`,
    // which stays empty until the next move.
    moved.GetTransform().WatchChanges(&second);
    EXPECT_TRUE(second.Changed().empty()) << "a change before the new watch is not the new list's";
    moved.GetTransform().SetPosition({2, 0, 0});
    scene().Destroy(doomed);
    // A frame runs after the destroy call so that the object is gone before the lists are
    // compared.
    Frames(1);

    // Three entries are down to one: Doomed left by being destroyed, Moved by being watched
    // elsewhere.
    EXPECT_EQ(first.Changed(), (std::vector<Transform*>{&kept.GetTransform()}));
    EXPECT_EQ(second.Changed(), (std::vector<Transform*>{&moved.GetTransform()}));
    // Ending a watch also removes an entry that was never drained, so neither local list is left
    // holding a transform when the test returns.
    kept.GetTransform().WatchChanges(nullptr);
    moved.GetTransform().WatchChanges(nullptr);
    EXPECT_TRUE(first.Changed().empty());
    EXPECT_TRUE(second.Changed().empty());
}

}  // namespace
}  // namespace engine
