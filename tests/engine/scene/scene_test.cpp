// The scene's bookkeeping that systems lean on instead of walking it: hierarchy order, the
// version that tells a cache it is stale, the world's lists of live components, and teardown.

#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/scene_fixture.h"

namespace {

using testing_support::Recorder;

class SceneTest : public testing_support::SceneFixture {
protected:
    // The result of FindObject is dereferenced unchecked, so call this only with paths the test
    // has built.
    engine::GameObject& Find(const char* path) { return *scene().FindObject(path); }
};

/// A
///   A1
///     A1a
///   A2
/// B
///   B1
void BuildTree(engine::Scene& scene) {
    engine::GameObject& a = scene.CreateObject("A");
    engine::GameObject& a1 = scene.CreateObject("A1", &a.GetTransform());
    scene.CreateObject("A1a", &a1.GetTransform());
    scene.CreateObject("A2", &a.GetTransform());
    engine::GameObject& b = scene.CreateObject("B");
    scene.CreateObject("B1", &b.GetTransform());
}

// `before` is the expected answer to whether `first` comes strictly before `second`.
struct OrderCase {
    const char* first;
    const char* second;
    bool before;
};

TEST_F(SceneTest, HierarchyBeforeIsDepthFirstOrder) {
    BuildTree(scene());
    // The tree reads A, A1, A1a, A2, B, B1. So A1a precedes A2 although it lies deeper, a parent
    // precedes its children, and an object is not before itself.
    const OrderCase cases[] = {
        {"A", "A/A1", true},         {"A/A1", "A", false}, {"A/A1/A1a", "A/A2", true},
        {"A/A2", "A/A1/A1a", false}, {"A/A2", "B", true},  {"B/B1", "A/A1/A1a", false},
        {"A/A1", "B/B1", true},      {"A", "A", false},    {"B", "A/A2", false},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(engine::Scene::HierarchyBefore(Find(c.first), Find(c.second)), c.before)
            << c.first << " before " << c.second;
}

TEST_F(SceneTest, RootOrderFollowsRemovalsAndMoves) {
    engine::GameObject& a = Make("A");
    engine::GameObject& b = Make("B");
    engine::GameObject& c = Make("C");
    // The roots go from A, B, C to B, C, then B, C, D once D is made, then B, D while C is a
    // child, and end as B, D, C. Order must therefore follow the current list and not the order of
    // creation.
    scene().Destroy(a);
    Frames(1);
    engine::GameObject& d = Make("D");
    // C leaves the roots and comes back last.
    c.GetTransform().SetParent(&b.GetTransform());
    c.GetTransform().SetParent(nullptr);
    ASSERT_EQ(scene().Roots(), (std::vector<engine::GameObject*>{&b, &d, &c}));
    EXPECT_TRUE(engine::Scene::HierarchyBefore(b, d));
    EXPECT_TRUE(engine::Scene::HierarchyBefore(d, c));
    EXPECT_FALSE(engine::Scene::HierarchyBefore(c, d));
    EXPECT_FALSE(engine::Scene::HierarchyBefore(c, b));
}

TEST_F(SceneTest, EveryHierarchyChangeMovesTheVersionAndAQuietFrameDoesNot) {
    engine::GameObject& parent = Make("Parent");
    engine::GameObject& child = Make("Child", &parent);
    Add<Recorder>(child);
    // The version is read after one frame, so anything the setup still causes in that frame is not
    // held against the three quiet ones.
    Frames(1);
    const std::uint64_t quiet = scene().HierarchyVersion();
    Frames(3);
    EXPECT_EQ(scene().HierarchyVersion(), quiet);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The entries share `parent` and `child` and build on one another: the child is turned off
    // before it is turned on, and its component is disabled before it is destroyed. The last entry
    // destroys the child, so nothing that uses it may be added after that.
    const Change changes[] = {
        {"new object", [&] { Make("New"); }},
        {"deactivated", [&] { child.SetActive(false); }},
        {"reactivated", [&] { child.SetActive(true); }},
        {"moved to the root", [&] { child.GetTransform().SetParent(nullptr); }},
        {"moved under a parent", [&] { child.GetTransform().SetParent(&parent.GetTransform()); }},
        {"component added", [&] { Add<Recorder>(parent); }},
        {"component disabled", [&] { child.GetComponent<Recorder>()->SetEnabled(false); }},
        {"disabled component destroyed",
         [&] {
             // Removal waits for the frame, so the frame belongs inside the change; otherwise the
             // second reading would come too early. Disabling was already counted by the entry
             // before, so this one shows that removing a component that is not enabled counts by
             // itself.
             scene().Destroy(*child.GetComponent<Recorder>());
             Frames(1);
         }},
        {"object destroyed",
         [&] {
             scene().Destroy(child);
             Frames(1);
         }},
    };
    for (const Change& change : changes) {
        const std::uint64_t before = scene().HierarchyVersion();
        change.apply();
        EXPECT_NE(scene().HierarchyVersion(), before) << change.name;
    }
}

TEST_F(SceneTest, ANewSceneNeverReusesAnOldVersion) {
    // A cache that compares nothing but the version would take the new scene for the old one if a
    // number came back.
    const std::uint64_t old = scene().HierarchyVersion();
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_NE(scene().HierarchyVersion(), old);
}

class Listed : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Listed";
    static constexpr bool kKeepLiveList = true;
};

TEST_F(SceneTest, LiveListHoldsExactlyTheLiveComponentsInTheOrderTheyWentLive) {
    // The reference is taken before any Listed exists and is read until after the scene change, so
    // the test also needs the world to keep this list in one place.
    const auto& live = world.LiveList(engine::TypeOf<Listed>());
    engine::GameObject& first = Make("First");
    engine::GameObject& second = Make("Second");
    engine::GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    Listed& a = Add<Listed>(first);
    Listed& b = Add<Listed>(second);
    Listed& c = Add<Listed>(hidden);
    using List = std::vector<engine::Component*>;
    // `c` is missing because its object is inactive, although the component itself was never
    // disabled.
    EXPECT_EQ(live, (List{&a, &b}));
    a.SetEnabled(false);
    EXPECT_EQ(live, (List{&b}));
    // Going live appends to the end. Hidden is activated first, so `c` follows `b`, and `a` comes
    // back last instead of taking its old place at the front.
    hidden.SetActive(true);
    a.SetEnabled(true);
    EXPECT_EQ(live, (List{&b, &c, &a}));
    scene().Destroy(second);
    Frames(1);
    EXPECT_EQ(live, (List{&c, &a}));
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_TRUE(live.empty());
    // Types that keep no list have an empty one.
    Add<Recorder>(Make("Recorded"));
    EXPECT_TRUE(world.LiveList(engine::TypeOf<Recorder>()).empty());
}

TEST_F(SceneTest, TeardownRunsEveryRootsHooksInOrderAndTakesWhatTheyMake) {
    std::vector<std::string> log;
    // Recorders pick up their log and label from these statics when they are added, so both are
    // set before each Add. They stay set through the scene load because Late is made during it,
    // and are reset afterwards since `log` is a local that they must not outlive.
    Recorder::s_NextLog = &log;
    for (const char* name : {"R1", "R2", "R3"}) {
        Recorder::s_NextLabel = name;
        Add<Recorder>(Make(name));
    }
    Recorder::s_NextLabel = "Late";
    // R1's OnDestroy makes a new root, which the teardown must take too; and it looks at the
    // roots while the teardown is under way.
    auto& r1 = *Find("R1").GetComponent<Recorder>();
    r1.actionHook = "OnDestroy";
    std::vector<std::string> seen;
    // The roots are read before Late is created, so `seen` holds just the three. None is marked
    // gone, not even R1, whose own hook is running.
    r1.action = [&](Recorder& self) {
        for (const engine::GameObject* root : self.GetScene().Roots())
            seen.push_back(root->Name() + (root->IsDestroyed() ? "(gone)" : ""));
        Add<Recorder>(self.GetScene().CreateObject("Late"));
    };
    Frames(1);
    // Drops the entries from creation, leaving the log to the teardown alone.
    log.clear();
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    Recorder::s_NextLog = nullptr;
    Recorder::s_NextLabel = "r";
    EXPECT_EQ(seen, (std::vector<std::string>{"R1", "R2", "R3"}));
    // Late is created and enabled in the middle of R1's teardown, but it joins the end of the
    // roots and so is taken down after R3.
    const std::vector<std::string> expected{
        "R1:OnDisable", "R1:OnDestroy", "Late:OnCreate", "Late:OnEnable",  "R2:OnDisable",
        "R2:OnDestroy", "R3:OnDisable", "R3:OnDestroy",  "Late:OnDisable", "Late:OnDestroy"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(scene().Roots().empty());
}

}  // namespace
