/*
 * Drives the ads manager against a local ad service and checks the log lines its callbacks write.
 * The fixtures differ in how that service presents ads and how soon it is ready: at once in a
 * window, where the test clicks and closes the ad itself, or headless after half a second. Set-up
 * happens on the first frame and builds the requests, so the tests cover shows asked for before
 * it, before the service is ready, and across a scene change.
 */
#include "sdk/ads_manager.h"

#include "engine/log/log.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;
using Lines = std::vector<std::string>;

GameFixture::ServiceOptions WithAds(services::AdPresentation presentation,
                                    double initializationSeconds) {
    GameFixture::ServiceOptions o;
    o.ads.presentation = presentation;
    o.ads.initializationSeconds = initializationSeconds;
    return o;
}

/// An ads manager beside a game manager at level 4, set up by a first frame.
class AdsTest : public GameFixture {
protected:
    explicit AdsTest(ServiceOptions options) : GameFixture(options) {}
    // The level is set before any frame runs because set-up copies it into the interstitial
    // request. Passing false returns the manager before that set-up.
    game::AdsManager& Ads(bool setUp = true) {
        Make("GameManager").AddComponent<game::GameManager>()->m_Level = 4;
        game::AdsManager* ads = Make("SDK").AddComponent<game::AdsManager>();
        if (setUp) Frames(1);
        return *ads;
    }
};

class AdsInWindow : public AdsTest {
protected:
    AdsInWindow() : AdsTest(WithAds(services::AdPresentation::Window, 0.0)) {}
};

class AdsLater : public AdsTest {
protected:
    // Headless, ready half a second after launch.
    AdsLater() : AdsTest(WithAds(services::AdPresentation::Headless, 0.5)) {}
};

TEST_F(AdsInWindow, EveryCallbackOfBothRequestsWritesItsLine) {
    game::AdsManager& ads = Ads();
    ads.ShowInterstitial(7);
    localAds->ClickInterstitial();
    localAds->CloseInterstitial();
    // The failure applies to the next show only, and its number comes back as the error code in
    // the log line. Interstitial 8 fails with 5, and the banner shown after it is displayed
    // normally.
    localAds->FailNextDisplay(5);
    ads.ShowInterstitial(8);
    ads.ShowBanner();
    localAds->ClickBanner();
    ads.HideBanner();
    localAds->FailNextDisplay(3);
    ads.ShowBanner();
    EXPECT_EQ(AdLines(),
              (Lines{
                  "[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                  "[info] Clicked Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                  "[info] Closed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                  "[error] Failed To Display Interstitial Video :: Error = 5 :: Ad Unit ID = "
                  "local-interstitial-01",
                  "[info] Displayed Banner Ad :: Ad Unit ID = local-banner-01",
                  "[info] Clicked Banner Ad :: Ad Unit ID = local-banner-01",
                  "[info] Closed Banner Ad :: Ad Unit ID = local-banner-01",
                  "[error] Failed To Display Banner Ad :: Error = 3 :: Ad Unit ID = "
                  "local-banner-01",
              }));
}

TEST_F(AdsInWindow, RequestsAreBuiltBeforeTheFirstFrameAndKeepTheLatestLevel) {
    game::AdsManager& ads = Ads(false);
    EXPECT_TRUE(ads.InterstitialRequest().IsEmpty());
    Frames(1);
    ASSERT_FALSE(ads.InterstitialRequest().IsEmpty());
    EXPECT_EQ(ads.InterstitialRequest()->placement, "Level_Start");
    EXPECT_EQ(ads.InterstitialRequest()->level, 4);  // the manager's level
    EXPECT_EQ(ads.BannerRequest()->placement, "");
    ads.ShowInterstitial(9);
    localAds->CloseInterstitial();
    // The request keeps the level of the last show, even after the ad has been closed.
    EXPECT_EQ(ads.InterstitialRequest()->level, 9);
    EXPECT_EQ(localAds->ShowingInterstitialLevel(), 9);
}

TEST_F(AdsInWindow, InterstitialAskedForBeforeSetUpIsSkippedWithAWarning) {
    engine::LogCapture capture;
    game::AdsManager& ads = Ads(false);
    ads.ShowInterstitial(4);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "before set-up"));
    // These frames complete the set-up. The earlier request must not turn up now: it was dropped,
    // not queued.
    Frames(2);
    EXPECT_TRUE(AdLines().empty());
    EXPECT_FALSE(localAds->IsInterstitialShowing());
}

TEST_F(AdsLater, InterstitialWaitsForTheServiceToFinishInitialising) {
    game::AdsManager& ads = Ads();
    ads.ShowInterstitial(6);
    EXPECT_TRUE(AdLines().empty());
    EXPECT_EQ(ads.InterstitialRequest()->level, 4);  // changed only when the call runs
    // Takes the service past its half second of initialisation, which runs the waiting call. In
    // headless mode the ad then closes by itself, so both lines appear without a
    // CloseInterstitial.
    services->Update(0.6);
    EXPECT_EQ(ads.InterstitialRequest()->level, 6);
    EXPECT_EQ(AdLines(),
              (Lines{"[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                     "[info] Closed Interstitial Ad :: Ad Unit ID = local-interstitial-01"}));
}

// The game asks for the ad just before it loads the next scene: both the wait for the service
// and the ad on screen outlive the scene that asked.
TEST_F(AdsLater, AnInterstitialAskedForByAReplacedSceneIsShownOnceTheServiceIsReady) {
    Ads().ShowInterstitial(6);
    // Replaces the scene that holds the ads manager while its request is still waiting, so what
    // follows cannot depend on that component.
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_TRUE(AdLines().empty());
    services->Update(0.6);
    EXPECT_EQ(AdLines(),
              (Lines{"[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                     "[info] Closed Interstitial Ad :: Ad Unit ID = local-interstitial-01"}));
}

TEST_F(AdsInWindow, AnAdStillShowingAfterItsSceneWentLogsItsClickAndClose) {
    Ads().ShowInterstitial(6);
    ASSERT_TRUE(localAds->IsInterstitialShowing());
    // The ad is open at this point, and its click and close arrive only after the manager that
    // asked for it has gone with its scene.
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    localAds->ClickInterstitial();
    localAds->CloseInterstitial();
    EXPECT_EQ(AdLines(),
              (Lines{"[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                     "[info] Clicked Interstitial Ad :: Ad Unit ID = local-interstitial-01",
                     "[info] Closed Interstitial Ad :: Ad Unit ID = local-interstitial-01"}));
}

TEST_F(AdsInWindow, WithoutServicesShowsAreSkippedWithAWarning) {
    game::AdsManager& ads = Ads();
    // Emptied after set-up, so the requests exist and only the lookup of the services fails. The
    // local ad service is still there to be asked whether anything was shown.
    world.SetService<services::Services>(nullptr);
    engine::LogCapture capture;
    ads.ShowInterstitial(4);
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no services installed"));
    EXPECT_FALSE(localAds->IsInterstitialShowing());
    EXPECT_FALSE(localAds->IsBannerShowing());
}

}  // namespace
