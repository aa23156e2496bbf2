/*
 * Checks how one analytics call fans out to the app-events service and to game analytics, and
 * which calls a played level makes. Some tests build the manager and its adapters by hand and call
 * it directly; others play a saved level through the menu and raise the win or the loss. Both
 * compare the recorded calls as whole ordered lists, so an extra, missing or swapped report fails.
 * The calls are cleared first wherever set-up may have recorded some.
 */
#include "sdk/sdk_event_manager.h"

#include "engine/log/log.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;
using Lines = std::vector<std::string>;

class SdkEventsTest : public GameFixture {
protected:
    /// An analytics object made the way a scene load makes one: all components, then hooks.
    game::SDKEventManager& Fanout() { return Fanout(scene()); }
    // Takes the scene as a parameter so that a second world can have a fan-out of its own.
    static game::SDKEventManager& Fanout(engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("SDK");
        // Kept inactive until all four components are in place, so the manager finds its adapters
        // when it goes live. Added to an active object on its own, it warns that they are missing.
        o.SetActive(false);
        auto* manager = o.AddComponent<game::SDKEventManager>();
        o.AddComponent<game::AdsManager>();
        o.AddComponent<game::FacebookEvents>();
        o.AddComponent<game::GameAnalyticsEvents>();
        o.SetActive(true);
        return *manager;
    }
};

TEST_F(SdkEventsTest, EachOperationReachesTheAppEventsServiceFirstThenGameAnalytics) {
    struct Case {
        const char* name;
        std::function<void(game::SDKEventManager&)> call;
        Lines expected;
    };
    // Completion, start and failure go to both services, while restart and throwing reach app
    // events alone. The level number is written as it stands, with no padding or clamping: 7 gives
    // level7 and -3 gives level-3.
    const std::vector<Case> cases = {
        {"completed",
         [](auto& m) { m.LevelCompleted(12, 40); },
         {"app-events: event \"Level Complete\" Level=level12",
          "game-analytics: progression complete world01 level12 score=40"}},
        {"started",
         [](auto& m) { m.LevelStarted(7); },
         {"app-events: event \"Level Started\" Level=level7",
          "game-analytics: progression start world01 level7"}},
        {"failed",
         [](auto& m) { m.LevelFailed(7); },
         {"app-events: event \"Level Failed\" Level=level7",
          "game-analytics: progression fail world01 level7"}},
        {"restarted",
         [](auto& m) { m.LevelRestarted(7); },
         {"app-events: event \"Level Reset\" Level=level7"}},
        {"throwing",
         [](auto& m) { m.ThrowingStarted(7); },
         {"app-events: event \"Throwing Started\" Level=level7"}},
        {"level 0",
         [](auto& m) { m.LevelRestarted(0); },
         {"app-events: event \"Level Reset\" Level=level0"}},
        {"negative level",
         [](auto& m) { m.LevelFailed(-3); },
         {"app-events: event \"Level Failed\" Level=level-3",
          "game-analytics: progression fail world01 level-3"}},
    };
    game::SDKEventManager& fanout = Fanout();
    for (const Case& c : cases) {
        // All cases share one fan-out, so the calls of the previous case must be dropped first.
        calls.clear();
        c.call(fanout);
        EXPECT_EQ(AnalyticsCalls(), c.expected) << c.name;
    }
}

TEST_F(SdkEventsTest, EachWorldReportsToItsOwnServices) {
    // Declared before the world and its services so that it is destroyed after them, since the
    // recording parts write into it.
    services::ServiceCalls otherCalls;
    engine::World other;
    other.LoadSceneNow("Other", [](engine::Scene&) {});
    const testing_support::WorldServices otherServices(other,
                                                       testing_support::RecordingParts(otherCalls));
    game::SDKEventManager& mine = Fanout();
    game::SDKEventManager& theirs = Fanout(other.GetScene());
    calls.clear();
    mine.LevelStarted(3);
    theirs.LevelFailed(5);
    EXPECT_EQ(AnalyticsCalls(), (Lines{"app-events: event \"Level Started\" Level=level3",
                                       "game-analytics: progression start world01 level3"}));
    EXPECT_EQ(otherCalls, (Lines{"app-events: event \"Level Failed\" Level=level5",
                                 "game-analytics: progression fail world01 level5"}));
}

TEST_F(SdkEventsTest, WonLevelReportsStartThrowCompletionThenAsksForTheNextLevelsAd) {
    WriteSave(4, 0, true);
    ReachStartMenu("Level4");
    calls.clear();
    Menu().StartLevel();  // the play button
    Manager().EarnMoney(1);
    Manager().EarnMoney(1);
    RaisePlayerWin();
    // The score reported on completion is the 40 given here plus the two coins earned above, which
    // makes 42.
    RaiseEndDunk(40.0f);
    Seconds(1.0);
    EXPECT_EQ(AnalyticsCalls(),
              (Lines{"app-events: event \"Level Started\" Level=level4",
                     "game-analytics: progression start world01 level4",
                     "app-events: event \"Throwing Started\" Level=level4",
                     "app-events: event \"Level Complete\" Level=level4",
                     "game-analytics: progression complete world01 level4 score=42"}));
    EXPECT_TRUE(AdLines().empty());
    // Opened only now, so the line found below must come from StartNextLevel. The save starts at
    // level 4, so the ad is asked for with level 5.
    engine::LogCapture capture;
    Menu().StartNextLevel();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "interstitial for level 5"));
    EXPECT_EQ(AnalyticsCalls().size(), 5u);  // the ad request adds no analytics
}

TEST_F(SdkEventsTest, FailedLevelReportsStartFailureThenResetWithTheSameNumber) {
    WriteSave(4, 0, true);
    ReachStartMenu("Level4");
    calls.clear();
    Menu().StartLevel();
    RaisePlayerLose();
    Seconds(1.0);
    // After one second only the two start reports are in. The further half second below reaches
    // the 1.5 s at which the failure is sent.
    EXPECT_EQ(AnalyticsCalls().size(), 2u);  // the failure waits 1.5 s
    Seconds(0.5);
    engine::LogCapture capture;
    Menu().Restart();
    // A restart asks for the ad with the level just failed, still 4, where a win asks with the
    // next one.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "interstitial for level 4"));
    EXPECT_EQ(AnalyticsCalls(), (Lines{"app-events: event \"Level Started\" Level=level4",
                                       "game-analytics: progression start world01 level4",
                                       "app-events: event \"Level Failed\" Level=level4",
                                       "game-analytics: progression fail world01 level4",
                                       "app-events: event \"Level Reset\" Level=level4"}));
}

TEST_F(SdkEventsTest, ReturningToTheForegroundActivatesTheAppInitialisingFirstIfNeeded) {
    Fanout();
    // Holds the initialisation open, so the test can see that activation waits for it to complete
    // instead of following the request at once.
    recordingAppEvents->HoldInitialization();
    world.SetApplicationPaused(true);
    EXPECT_TRUE(calls.empty());  // going to the background does nothing
    world.SetApplicationPaused(false);
    EXPECT_EQ(calls, (Lines{"app-events: initialize"}));
    recordingAppEvents->CompleteInitialization();
    EXPECT_EQ(calls, (Lines{"app-events: initialize", "app-events: initialized",
                            "app-events: activate app"}));
    calls.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // The service is initialised by now, so a second return to the foreground activates the app
    // without initialising it again.
    EXPECT_EQ(calls, (Lines{"app-events: activate app"}));
}

TEST_F(SdkEventsTest, MissingAdaptersAreReportedAndTheirEventsGoNowhere) {
    engine::LogCapture capture;
    // The object is already active, so the manager looks for its adapters as soon as it is added.
    // The log capture has to be open before this line to catch the warning.
    auto* alone = Make("SDK").AddComponent<game::SDKEventManager>();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "FacebookEvents"));
    alone->LevelCompleted(1, 10);
    alone->ShowInterstitial(1);
    EXPECT_TRUE(AnalyticsCalls().empty());
    EXPECT_TRUE(AdLines().empty());
}

}  // namespace
