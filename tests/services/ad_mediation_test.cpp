#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"
#include "services/ads_log.h"
#include "services/local_ad_mediation.h"

namespace {

using engine::platform::ListenerToken;
using services::AdPresentation;
using services::AdShowRequest;
using services::LocalAdMediation;
using services::LocalAdOptions;
using Lines = std::vector<std::string>;

constexpr const char* kUnit = LocalAdMediation::kInterstitialUnitId;
constexpr const char* kBanner = LocalAdMediation::kBannerUnitId;

// Stands in for a scene component that talks to the ad service: it holds its token and its
// request and writes down every callback it gets.
struct Listener {
    // The callbacks hold a reference to the log and may run after this listener is destroyed,
    // because an ad on screen keeps the request. Declare the Lines outside the listener so that
    // they outlive both.
    explicit Listener(Lines& log) : request(AdShowRequest::Create()) {
        request->placement = "Level_Start";
        request->displayed.Add([&log](const std::string& id) { log.push_back("displayed " + id); });
        request->clicked.Add([&log](const std::string& id) { log.push_back("clicked " + id); });
        request->hidden.Add([&log](const std::string& id) { log.push_back("hidden " + id); });
        request->failedToDisplay.Add([&log](const std::string& id, int code) {
            log.push_back("failed " + std::to_string(code) + " " + id);
        });
    }
    // Token and request have separate lifetimes: destroying the listener cancels the queued calls
    // bound to the token, but a showing ad can still hold the request.
    ListenerToken token;
    AdShowRequest request;
};

// With a first level of 1 and a gap of 0, every level the tests ask for shows at once, so a
// missing line can't be put down to the frequency cap.
LocalAdOptions NoCap(AdPresentation presentation = AdPresentation::Headless) {
    LocalAdOptions options;
    options.presentation = presentation;
    options.firstLevelWithInterstitial = 1;
    options.minSecondsBetweenInterstitials = 0.0;
    return options;
}

// A single Update at exactly the delay is enough, since initialisation completes when the delay is
// reached, not only when it is passed. The clock is left at that time, so a test that never calls
// Update again makes all its requests at one moment.
LocalAdMediation ReadyService(LocalAdOptions options) {
    LocalAdMediation ads(options);
    ads.BeginInitialization(0.0);
    ads.Update(options.initializationSeconds);
    return ads;
}

TEST(LocalAdMediation, RunsQueuedCallbacksInOrderOnceInitialised) {
    LocalAdMediation ads;
    ListenerToken token;
    Lines ran;
    ads.BeginInitialization(10.0);
    for (const char* name : {"a", "b", "c"}) {
        ads.RunWhenInitialized(token, [&ran, name] { ran.push_back(name); });
    }
    // The start was at 10.0 and the default delay is half a second, so 10.25 and 10.49 are both
    // too early and 10.5 is the first time that counts.
    ads.Update(10.25);
    ads.Update(10.49);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(ads.IsInitialized());

    ads.Update(10.5);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ran, (Lines{"a", "b", "c"}));

    // Once initialised there is nothing to wait for: the callback runs inside this call, before
    // any further Update.
    ads.RunWhenInitialized(token, [&ran] { ran.push_back("now"); });
    EXPECT_EQ(ran.back(), "now");
    // A later Update must not replay the queue. The size stays at 4, the three queued names and
    // "now".
    ads.Update(11.0);
    EXPECT_EQ(ran.size(), 4u);
}

TEST(LocalAdMediation, ACallbackQueuedWhileTheQueueRunsWaitsItsTurn) {
    LocalAdMediation ads;
    ListenerToken token;
    Lines ran;
    ads.BeginInitialization(0.0);
    // The queue grows while it is being run. The new call goes to the back, behind "second", yet
    // the same Update still reaches it, so the service must neither run it on the spot nor lose
    // it.
    ads.RunWhenInitialized(token, [&] {
        ran.push_back("first");
        ads.RunWhenInitialized(token, [&] { ran.push_back("queued by first"); });
    });
    ads.RunWhenInitialized(token, [&] { ran.push_back("second"); });
    ads.Update(1.0);
    EXPECT_EQ(ran, (Lines{"first", "second", "queued by first"}));
}

TEST(LocalAdMediation, NeverInitialisesBeforeItIsStarted) {
    LocalAdMediation ads;
    ListenerToken token;
    bool ran = false;
    ads.RunWhenInitialized(token, [&] { ran = true; });
    // Time alone does not start the service. With no BeginInitialization the queued call stays
    // queued, however late the clock is, and is still there for the start that follows.
    ads.Update(100.0);
    EXPECT_FALSE(ran);
    ads.BeginInitialization(100.0);
    ads.BeginInitialization(200.0);  // the first start counts
    // Counted from the first start, the service is due at 100.5. Had the second start replaced it,
    // the due time would be 200.5 and the callback would not have run here.
    ads.Update(100.5);
    EXPECT_TRUE(ran);
}

// A scene is replaced while the service is still initialising: the callbacks of the scene that
// is gone must not run, those of the scene that replaced it must.
TEST(LocalAdMediation, DropsQueuedCallbacksOfListenersThatAreGone) {
    LocalAdMediation ads;
    Lines ran;
    ads.BeginInitialization(0.0);
    // Held by pointer so that the token can be destroyed in the middle of the test, as happens
    // with a scene. The other way to cancel, Revoke, leaves the token object alive, and both must
    // drop the queued call.
    auto oldScene = std::make_unique<ListenerToken>();
    ads.RunWhenInitialized(*oldScene, [&] { ran.push_back("old"); });
    ListenerToken revoked;
    ads.RunWhenInitialized(revoked, [&] { ran.push_back("revoked"); });
    revoked.Revoke();
    oldScene.reset();
    ListenerToken newScene;
    ads.RunWhenInitialized(newScene, [&] { ran.push_back("new"); });

    ads.Update(0.5);
    EXPECT_EQ(ran, (Lines{"new"}));
}

TEST(LocalAdMediation, HeadlessInterstitialIsDisplayedThenHiddenAtOnce) {
    LocalAdMediation ads = ReadyService(NoCap());
    Lines log;
    Listener listener(log);
    // Headless has no player to close the ad, so both callbacks arrive inside this call and the
    // service is already free again when it returns.
    ads.ShowInterstitial(listener.request, 4);
    EXPECT_EQ(log, (Lines{std::string("displayed ") + kUnit, std::string("hidden ") + kUnit}));
    EXPECT_FALSE(ads.IsInterstitialShowing());
}

TEST(LocalAdMediation, WindowInterstitialStaysUntilThePlayerClosesIt) {
    LocalAdMediation ads = ReadyService(NoCap(AdPresentation::Window));
    Lines log;
    Listener listener(log);
    ads.ShowInterstitial(listener.request, 6);
    EXPECT_TRUE(ads.IsInterstitialShowing());
    EXPECT_EQ(ads.ShowingInterstitialLevel(), 6);

    ads.ClickInterstitial();
    // The refusal goes to the request as a failure with kErrorAlreadyShowing and leaves the first
    // ad up, which is why the failed line stands between the click and the close.
    ads.ShowInterstitial(listener.request, 7);  // one at a time
    ads.CloseInterstitial();
    ads.CloseInterstitial();  // a second tap on a closed ad does nothing
    ads.ClickInterstitial();

    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_EQ(log, (Lines{std::string("displayed ") + kUnit, std::string("clicked ") + kUnit,
                          "failed " + std::to_string(LocalAdMediation::kErrorAlreadyShowing) + " " +
                              kUnit,
                          std::string("hidden ") + kUnit}));
}

// The scene that asked is replaced while the ad shows: the ad still reports its click and
// close, and lets the request go with its last callback.
TEST(LocalAdMediation, AnAdOnScreenKeepsItsRequestUntilItsLastCallback) {
    LocalAdMediation ads = ReadyService(NoCap(AdPresentation::Window));
    Lines log;
    auto listener = std::make_unique<Listener>(log);
    // A weak pointer sees when the request is freed without keeping it alive itself.
    const std::weak_ptr<services::AdRequestState> request = listener->request.Watch();
    ads.ShowInterstitial(listener->request, 3);
    // Interstitial and banner share one request, so after the listener is gone it has two users.
    // Closing the interstitial ends one use and hiding the banner ends the other, and only then
    // may the request expire.
    ads.ShowBanner(listener->request);
    listener.reset();

    ads.ClickInterstitial();
    ads.CloseInterstitial();
    EXPECT_FALSE(request.expired()) << "the banner still shows with it";
    ads.ClickBanner();
    ads.HideBanner();

    EXPECT_TRUE(request.expired());
    EXPECT_EQ(log, (Lines{std::string("displayed ") + kUnit, std::string("displayed ") + kBanner,
                          std::string("clicked ") + kUnit, std::string("hidden ") + kUnit,
                          std::string("clicked ") + kBanner, std::string("hidden ") + kBanner}));
}

// A call queued without a token is the caller's promise that it owns what it uses: it runs
// in its turn whoever asked, while token-bound calls of listeners that are gone are dropped.
TEST(LocalAdMediation, AQueuedCallWithoutATokenRunsInItsTurn) {
    LocalAdMediation ads;
    Lines ran;
    ads.BeginInitialization(0.0);
    auto gone = std::make_unique<ListenerToken>();
    // Queued ahead of the others, so the test also shows that skipping a dropped call does not
    // stop those behind it.
    ads.RunWhenInitialized(*gone, [&] { ran.push_back("bound"); });
    ads.RunWhenInitialized([&] { ran.push_back("owned"); });
    ListenerToken staying;
    ads.RunWhenInitialized(staying, [&] { ran.push_back("staying"); });
    gone.reset();
    ads.Update(0.5);
    EXPECT_EQ(ran, (Lines{"owned", "staying"}));
}

TEST(LocalAdMediation, AShowAskedBeforeInitialisationFails) {
    LocalAdMediation ads(NoCap());
    ads.BeginInitialization(0.0);
    Lines log;
    Listener listener(log);
    // No Update has passed the delay yet. The service does not hold the request back for later but
    // fails it at once, so a caller that wants to wait has to go through RunWhenInitialized.
    ads.ShowInterstitial(listener.request, 5);
    ads.ShowBanner(listener.request);
    const std::string code = std::to_string(LocalAdMediation::kErrorNotInitialized);
    EXPECT_EQ(log, (Lines{"failed " + code + " " + kUnit, "failed " + code + " " + kBanner}));
}

TEST(LocalAdMediation, AShowHandedToTheInitQueueWaitsForIt) {
    LocalAdMediation ads(NoCap());
    ads.BeginInitialization(0.0);
    Lines log;
    Listener listener(log);
    // The service must already count as initialised when it runs its queue, or this show would
    // fail with kErrorNotInitialized instead of being displayed.
    ads.RunWhenInitialized(listener.token, [&] {
        listener.request->level = 8;
        ads.ShowInterstitial(listener.request, 8);
    });
    EXPECT_TRUE(log.empty());
    ads.Update(0.5);
    EXPECT_EQ(log, (Lines{std::string("displayed ") + kUnit, std::string("hidden ") + kUnit}));
}

TEST(LocalAdMediation, AnEmptyRequestIsSkippedWithAWarning) {
    LocalAdMediation ads = ReadyService(NoCap());
    engine::LogCapture capture;
    AdShowRequest empty;
    ads.ShowInterstitial(empty, 2);
    ads.ShowBanner(empty);
    AdShowRequest moved = AdShowRequest::Create();
    // The move leaves the source empty, so it has to be handled like a request that was never
    // created.
    AdShowRequest taker = std::move(moved);
    ads.ShowInterstitial(moved, 2);  // NOLINT(bugprone-use-after-move): that is the point
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "interstitial for level 2"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "banner asked with no request"));
    EXPECT_FALSE(ads.IsInterstitialShowing());
}

// One row of the cap table. The entries of requests and shown match by position, so both lists
// need the same length.
struct CapCase {
    const char* name;
    int firstLevel;
    double gap;
    std::vector<std::pair<double, int>> requests;  // (unscaled time, level)
    std::vector<bool> shown;
};

class FrequencyCap : public testing::TestWithParam<CapCase> {};

TEST_P(FrequencyCap, DecidesWhichRequestsShow) {
    const CapCase& c = GetParam();
    LocalAdOptions options;
    options.firstLevelWithInterstitial = c.firstLevel;
    options.minSecondsBetweenInterstitials = c.gap;
    LocalAdMediation ads = ReadyService(options);
    Lines log;
    Listener listener(log);
    std::vector<bool> shown;
    for (auto [time, level] : c.requests) {
        // The clock takes the value it is given, even one before the time ReadyService left it at.
        // The row that starts at 0 needs this: its first display must count from 0 for the request
        // at 30 to be exactly 30 seconds later.
        ads.Update(time);
        const std::size_t before = log.size();
        ads.ShowInterstitial(listener.request, level);
        // A request held back by the cap gets no callback at all, not even a failure, so a log
        // that has grown marks one that went through.
        shown.push_back(log.size() > before);
    }
    EXPECT_EQ(shown, c.shown);
}

// In GapFromTheLastDisplay the ad shows at 10, so 20 and 39.9 are too soon, while 40 is exactly 30
// seconds on and shows. The gap then restarts: 41 is one second later and is skipped, 75 is 35
// later and shows. In SkippedRequestsDoNotRestartTheGap the refusal at 29 leaves the display at 0
// as the start, so 30 shows. Levels 0 and -3 lie below the first level and are held back like 1
// and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, FrequencyCap,
    testing::Values(CapCase{"FirstLevelsAreFree",
                            3,
                            0.0,
                            {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, -3}},
                            {false, false, true, false, false}},
                    CapCase{"GapFromTheLastDisplay",
                            1,
                            30.0,
                            {{10, 1}, {20, 2}, {39.9, 3}, {40, 4}, {41, 5}, {75, 6}},
                            {true, false, false, true, false, true}},
                    CapCase{"SkippedRequestsDoNotRestartTheGap",
                            1,
                            30.0,
                            {{0, 1}, {29, 1}, {30, 1}},
                            {true, false, true}},
                    CapCase{"DefaultsLetTheThirdLevelShow",
                            3,
                            30.0,
                            {{60, 2}, {120, 3}, {130, 4}},
                            {false, true, false}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LocalAdMediation, AScriptedFailureFailsOnceAndDoesNotUseUpTheCap) {
    LocalAdOptions options = NoCap();
    options.minSecondsBetweenInterstitials = 30.0;
    LocalAdMediation ads = ReadyService(options);
    Lines log;
    Listener listener(log);
    ads.FailNextDisplay(-1009);
    // Both shows happen at the same clock time under a 30 second gap. The second is displayed only
    // because the scripted failure is used up by the first and does not count as a display.
    ads.ShowInterstitial(listener.request, 3);
    ads.ShowInterstitial(listener.request, 3);
    EXPECT_EQ(log, (Lines{std::string("failed -1009 ") + kUnit, std::string("displayed ") + kUnit,
                          std::string("hidden ") + kUnit}));
}

TEST(LocalAdMediation, BannerShowsClicksAndHides) {
    LocalAdMediation ads = ReadyService(NoCap());
    Lines log;
    Listener listener(log);
    ads.HideBanner();  // nothing showing: nothing to say
    ads.ShowBanner(listener.request);
    EXPECT_TRUE(ads.IsBannerShowing());
    ads.ClickBanner();
    ads.HideBanner();
    // Hiding or clicking a banner that is already gone adds no line, so the log ends with a single
    // hidden entry.
    ads.HideBanner();
    ads.ClickBanner();
    EXPECT_FALSE(ads.IsBannerShowing());
    EXPECT_EQ(log, (Lines{std::string("displayed ") + kBanner, std::string("clicked ") + kBanner,
                          std::string("hidden ") + kBanner}));
}

TEST(AdsLog, WritesEachLineWithItsLevelAndFlushesAtOnce) {
    platform_test::TempDir temp;
    services::AdsLog log(temp.Path());
    log.Info("Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01");
    log.Error("Failed To Display Banner Ad :: Error = 2 :: Ad Unit ID = local-banner-01");

    const Lines expected = {
        "[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
        "[error] Failed To Display Banner Ad :: Error = 2 :: Ad Unit ID = local-banner-01"};
    // The lines in memory carry the level but no time, so they can be compared whole.
    EXPECT_EQ(Lines(log.Lines().begin(), log.Lines().end()), expected);
    // The file's lines carry their time, as the engine log's do.
    const Lines written = platform_test::ReadLines(temp.Path() / "ads.log");
    // Stops the test on a wrong count, since the loop below indexes expected by the number of
    // lines in the file.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_THAT(written[i],
                    testing::MatchesRegex(R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} )"
                                          R"([0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\] .*)"));
        // The pattern above accepts any text after the time, so this check pins the level and
        // message.
        EXPECT_THAT(written[i], testing::EndsWith("] " + expected[i]));
    }
}

TEST(AdsLog, KeepsOnlyTheLatestLinesInMemoryButAllOnDisk) {
    platform_test::TempDir temp;
    services::AdsLog log(temp.Path());
    // Five lines more than memory keeps: the messages 0 to 4 drop out, the oldest one left is 5,
    // and the file still holds them all.
    const std::size_t total = services::AdsLog::kKeptLines + 5;
    for (std::size_t i = 0; i < total; ++i)
        log.Info(std::to_string(i));
    // Must hold before front and back are read, which need a list that is not empty.
    ASSERT_EQ(log.Lines().size(), services::AdsLog::kKeptLines);
    EXPECT_EQ(log.Lines().front(), "[info] 5");
    EXPECT_EQ(log.Lines().back(), "[info] " + std::to_string(total - 1));
    EXPECT_EQ(platform_test::ReadLines(temp.Path() / "ads.log").size(), total);
}

}  // namespace
