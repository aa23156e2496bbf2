/*
 * Pins the order in which component hooks run as objects are created, activated, disabled,
 * destroyed, paused and replaced with their scene. Recorder components append "label:hook" to one
 * shared log, and the tests drive the world by whole frames and then compare that log. Some
 * recorders also carry an action that runs inside a chosen hook, which is how changes in the
 * middle of a frame are tried. Many tests clear the log after the setup, so what they expect
 * starts from that point.
 */
#include <gmock/gmock.h>

#include "support/recorder.h"
#include "support/scene_fixture.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::SceneFixture {
protected:
    // Adds a Recorder that writes to this test's log under the given label. The statics have to be
    // set before Add, because on an active object OnCreate and OnEnable already run inside it and
    // would otherwise miss the log. The log pointer is reset afterwards so that a Recorder made
    // elsewhere does not pick it up.
    Recorder& Rec(engine::GameObject& o, std::string label) {
        Recorder::s_NextLog = &log;
        Recorder::s_NextLabel = std::move(label);
        auto& r = Add<Recorder>(o);
        Recorder::s_NextLog = nullptr;
        return r;
    }
    /// The log without per-frame hooks.
    std::vector<std::string> OneOff() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find("OnUpdate") == std::string::npos &&
                l.find("OnPhysicsStep") == std::string::npos)
                out.push_back(l);
        return out;
    }
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesInFileOrderBeforeAnyStart) {
    std::vector<std::string>* logp = &log;
    world.LoadSceneNow("Level", [logp](engine::Scene& s) {
        auto& a = s.CreateObject("A");
        auto& b = s.CreateObject("B", &a.GetTransform());
        auto& c = s.CreateObject("C");
        for (auto [o, l] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
            auto* r = o->AddComponent<Recorder>();
            // Setting the log after AddComponent is early enough here, unlike in Rec: while a
            // scene is being loaded, hooks wait until this callback has returned.
            r->log = logp;
            r->label = l;
        }
    });
    // Create and enable come as a pair for one object before the next has its turn; B is a child
    // of A and so stands between A and C.
    EXPECT_THAT(log, ElementsAre("a:OnCreate", "a:OnEnable", "b:OnCreate", "b:OnEnable",
                                 "c:OnCreate", "c:OnEnable"));
    log.clear();
    Frames(1);
    // The frame goes in three passes over all components: the starts, then the physics step, then
    // the updates.
    EXPECT_THAT(log, ElementsAre("a:OnStart", "b:OnStart", "c:OnStart", "a:OnPhysicsStep",
                                 "b:OnPhysicsStep", "c:OnPhysicsStep", "a:OnUpdate", "b:OnUpdate",
                                 "c:OnUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
    auto& o = Make("O");
    // Deactivated before the Recorder is added, so even OnCreate has to wait for the activation.
    o.SetActive(false);
    Rec(o, "r");
    Frames(2);
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    Frames(1);
    EXPECT_THAT(OneOff(), ElementsAre("r:OnCreate", "r:OnEnable", "r:OnStart"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    auto& o = Make("O");
    auto& r = Rec(o, "r");
    r.SetEnabled(false);
    // Drops r's own OnCreate, OnEnable and OnDisable, which have happened by now. What follows
    // must show no second OnCreate when r is enabled again.
    log.clear();
    Rec(o, "late");
    Frames(2);
    // r has never started, so its OnStart is still owed and comes in the next frame after
    // OnEnable.
    r.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(OneOff(), ElementsAre("late:OnCreate", "late:OnEnable", "late:OnStart",
                                      "r:OnEnable", "r:OnStart"));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndReactivationEnablesWithoutRecreating) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    Rec(parent, "p");
    Rec(child, "c");
    Frames(1);
    log.clear();
    parent.SetActive(false);
    // The child's own flag stays set while its place in the hierarchy makes it inactive; that flag
    // is what lets it come back with the parent.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    Frames(1);
    // Neither OnCreate nor OnStart is repeated, since both ran in the first frame.
    EXPECT_THAT(OneOff(), ElementsAre("p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstSteps) {
    auto& spawner = Make("Spawner");
    auto& r = Rec(spawner, "s");
    // Gets the spawner's OnStart out of the way before the action is set, so the log below holds
    // the spawning alone.
    Frames(1);
    r.actionHook = "OnUpdate";
    r.action = [this](Recorder&) {
        auto& o = Make("New");
        Rec(o, "n");
    };
    log.clear();
    Frames(2);
    // In the first frame n is created and enabled inside s's update but gets no update itself. The
    // second frame starts it ahead of the physics step. The spawner updates twice yet spawns once,
    // so the test relies on a Recorder's action running a single time.
    EXPECT_THAT(
        log, ElementsAre("s:OnPhysicsStep", "s:OnUpdate", "n:OnCreate", "n:OnEnable", "n:OnStart",
                         "s:OnPhysicsStep", "n:OnPhysicsStep", "s:OnUpdate", "n:OnUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndDisablesFirst) {
    auto& victim = Make("Victim");
    auto& child = Make("Child", &victim);
    Rec(victim, "v");
    Rec(child, "c");
    auto& killer = Make("Killer");
    auto& k = Rec(killer, "k");
    Frames(1);
    k.actionHook = "OnUpdate";
    // Called in the middle of the update pass, where removing objects at once would pull them from
    // under the running loop.
    k.action = [&](Recorder&) { scene().Destroy(victim); };
    log.clear();
    Frames(1);
    // Victim and child still update in the frame of the request (deferred), then go.
    EXPECT_THAT(OneOff(), ElementsAre("v:OnDisable", "c:OnDisable", "v:OnDestroy", "c:OnDestroy"));
    EXPECT_EQ(scene().FindObject("Victim"), nullptr);
    log.clear();
    Frames(1);
    // The exact log, per-frame hooks included, shows that neither the victim nor its child is
    // still being stepped or updated.
    EXPECT_THAT(log, ElementsAre("k:OnPhysicsStep", "k:OnUpdate"));
}

TEST_F(LifecycleTest, DestroyRequestedInOnDestroyRunsInTheSameFlush) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& ra = Rec(a, "a");
    Rec(b, "b");
    ra.actionHook = "OnDestroy";
    // Asks for another removal while the removals are being carried out. The flush must take up
    // requests added during its own run, or B would still be counted after this frame.
    ra.action = [&](Recorder&) { scene().Destroy(b); };
    scene().Destroy(a);
    Frames(1);
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentDisabledDuringAnotherUpdateSkipsItsOwnUpdateThatFrame) {
    auto& o = Make("O");
    auto& first = Rec(o, "first");
    auto& second = Rec(o, "second");
    Frames(1);
    first.actionHook = "OnUpdate";
    // second comes after first in the update order, so it is switched off while the pass is under
    // way. Its OnDisable runs at once, and the pass must check again before calling its OnUpdate.
    first.action = [&](Recorder&) { second.SetEnabled(false); };
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("first:OnPhysicsStep", "second:OnPhysicsStep", "first:OnUpdate",
                                 "second:OnDisable"));
}

TEST_F(LifecycleTest, SceneReplacementDisablesAndDestroysEveryObject) {
    auto& a = Make("A");
    Rec(a, "a");
    Frames(1);
    log.clear();
    world.RegisterScene("Other", [](engine::Scene& s) { s.CreateObject("X"); });
    world.LoadScene("Other");
    // LoadScene by name only files a request; the old scene stays until the next frame, in
    // contrast to LoadSceneNow.
    EXPECT_EQ(world.GetScene().Name(), "Test");
    Frames(1);
    EXPECT_EQ(world.GetScene().Name(), "Other");
    EXPECT_THAT(OneOff(), ElementsAre("a:OnDisable", "a:OnDestroy"));
}

TEST_F(LifecycleTest, UnknownSceneNameKeepsTheCurrentScene) {
    auto& a = Make("A");
    Rec(a, "a");
    // Must exist before the request, as it has to catch the error whether that is logged by
    // LoadScene or by the frame.
    engine::LogCapture capture;
    world.LoadScene("Level99");
    Frames(1);
    EXPECT_EQ(world.GetScene().Name(), "Test");
    EXPECT_NE(scene().FindObject("A"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Level99"));
}

TEST_F(LifecycleTest, PauseStopsClocksAndTellsComponents) {
    auto& o = Make("O");
    Rec(o, "r");
    Frames(1);
    const double before = world.GetClock().Time();
    world.SetApplicationPaused(true);
    Frames(3);
    // Compared exactly, without a tolerance: a paused clock must not creep at all over the three
    // frames.
    EXPECT_EQ(world.GetClock().Time(), before);
    world.SetApplicationPaused(false);
    world.Quit();
    // Quit also tears the scene down, so OnQuit is followed by OnDisable and OnDestroy without a
    // further frame.
    EXPECT_THAT(OneOff(), ElementsAre("r:OnCreate", "r:OnEnable", "r:OnStart", "r:OnPause",
                                      "r:OnResume", "r:OnQuit", "r:OnDisable", "r:OnDestroy"));
}

TEST_F(LifecycleTest, AHeldPauseOutlastsTheFocusAndGoesWithItsScene) {
    auto& o = Make("O");
    Rec(o, "r");
    Frames(1);
    const double before = world.GetClock().Time();
    world.SetApplicationPaused(true);
    world.SetPauseHeld(true);  // a pause screen came up
    // Two separate reasons keep the game paused, the application's pause and the hold. Taking away
    // one leaves the other in force.
    world.SetApplicationPaused(false);
    Frames(3);
    EXPECT_TRUE(world.ApplicationPaused());
    EXPECT_EQ(world.GetClock().Time(), before) << "the focus coming back ran the held game";
    world.SetPauseHeld(false);
    Frames(1);
    EXPECT_GT(world.GetClock().Time(), before);
    // One OnPause and one OnResume for two overlapping reasons: components are told when the
    // combined state changes, not for every call.
    EXPECT_THAT(OneOff(),
                ElementsAre("r:OnCreate", "r:OnEnable", "r:OnStart", "r:OnPause", "r:OnResume"));

    world.SetPauseHeld(true);
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_FALSE(world.PauseHeld()) << "the hold outlived the scene that held it";
    const double loaded = world.GetClock().Time();
    Frames(1);
    EXPECT_GT(world.GetClock().Time(), loaded);
}

TEST_F(LifecycleTest, ANewScreenSizeIsToldOnceToLiveComponentsPausedOrNot) {
    auto& o = Make("O");
    Rec(o, "r");
    auto& off = Make("Off");
    Rec(off, "off");
    off.SetActive(false);
    Frames(1);
    world.SetPauseHeld(true);
    world.SetScreenSize({1280, 720});
    world.SetScreenSize({1280, 720});  // no change
    world.SetScreenSize({0, 720});     // no screen
    world.SetPauseHeld(false);
    world.SetScreenSize({720, 1280});
    EXPECT_EQ(world.ScreenSize(), glm::vec2(720, 1280));
    // Four calls give two OnScreenResize: the repeated size and the one with zero width are
    // ignored. The first comes between OnPause and OnResume, so a pause does not hold it back. The
    // inactive object is told of neither size.
    EXPECT_THAT(OneOff(), ElementsAre("r:OnCreate", "r:OnEnable", "off:OnCreate", "off:OnEnable",
                                      "off:OnDisable", "r:OnStart", "r:OnPause", "r:OnScreenResize",
                                      "r:OnResume", "r:OnScreenResize"));
}

TEST_F(LifecycleTest, IdleComponentsAreNotInThePerFrameList) {
    auto& o = Make("O");
    Add<testing_support::QuietRecorder>(o);
    Rec(o, "busy");
    Frames(1);
    // The object has two components, but only the busy one counts.
    EXPECT_EQ(world.UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, HooksOfALoadedSceneSeeEveryObjectActiveAlready) {
    // A parent's OnEnable looks for its active descendants, and the first root's OnCreate for a
    // component on the last root: both must find them though their hooks have not run yet.
    testing_support::QuietRecorder* foundChild = nullptr;
    testing_support::QuietRecorder* foundLater = nullptr;
    world.LoadSceneNow("Level", [&](engine::Scene& s) {
        auto& first = s.CreateObject("First");
        auto& parentRec = *first.AddComponent<Recorder>();
        // First's OnEnable runs before Child or Last has had a hook, so a lookup from here
        // succeeds only if the whole scene was marked active beforehand.
        parentRec.actionHook = "OnEnable";
        parentRec.action = [&](Recorder& r) {
            foundChild = r.GetGameObject().GetComponentInChildren<testing_support::QuietRecorder>();
            foundLater = r.GetScene().FindFirst<testing_support::QuietRecorder>();
        };
        auto& child = s.CreateObject("Child", &first.GetTransform());
        child.AddComponent<testing_support::QuietRecorder>()->label = "child";
        s.CreateObject("Last").AddComponent<testing_support::QuietRecorder>()->label = "last";
    });
    ASSERT_NE(foundChild, nullptr);
    EXPECT_EQ(foundChild->label, "child");
    ASSERT_NE(foundLater, nullptr);
    EXPECT_EQ(foundLater->label, "child");  // hierarchy order: First/Child comes before Last
}

TEST_F(LifecycleTest, ActivatingAParentMarksItsSubtreeBeforeItsHooksRun) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    Add<testing_support::QuietRecorder>(child).label = "child";
    parent.SetActive(false);
    // Added while the parent is inactive, so its OnEnable is still to come when the action is set
    // below.
    auto& rec = Rec(parent, "p");
    bool childActiveInHook = false;
    rec.actionHook = "OnEnable";
    rec.action = [&](Recorder&) { childActiveInHook = child.ActiveInHierarchy(); };
    parent.SetActive(true);
    EXPECT_TRUE(childActiveInHook);
}

}  // namespace
