// The ad stand-in's interstitial covers the interface: it takes every press, a tap on its close
// button closes it and a tap on the card clicks it.

#include "engine/present/ui/ad_overlay.h"

#include <gmock/gmock.h>

#include "engine/platform/ads_log.h"
#include "support/recording_haptics.h"
#include "support/recording_services.h"
#include "engine/platform/services.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::platform::AdShowRequest;
using testing::ElementsAre;
using testing::IsEmpty;

class AdOverlay : public UiFixture {
protected:
    AdOverlay() {
        engine::platform::Services::Parts parts;
        parts.haptics = std::make_unique<engine::platform::RecordingHaptics>();
        parts.appEvents = std::make_unique<engine::platform::RecordingAppEvents>(calls);
        parts.gameAnalytics = std::make_unique<engine::platform::RecordingGameAnalytics>(calls);
        parts.attribution = std::make_unique<engine::platform::RecordingAttribution>(calls);
        engine::platform::LocalAdOptions options;
        options.presentation = engine::platform::AdPresentation::Window;
        options.initializationSeconds = 0.0;
        options.firstLevelWithInterstitial = 1;
        options.minSecondsBetweenInterstitials = 0.0;
        auto mediation = std::make_unique<engine::platform::LocalAdMediation>(options);
        mediation->BeginInitialization(0.0);
        ads = mediation.get();
        parts.ads = std::move(mediation);
        parts.adsLog = std::make_unique<engine::platform::AdsLog>();
        services = std::make_unique<engine::platform::Services>(std::move(parts));
        scope = std::make_unique<engine::platform::ServicesScope>(*services);

        request->clicked.Add([this](const std::string&) { log.push_back("ad:clicked"); });
        request->hidden.Add([this](const std::string&) { log.push_back("ad:hidden"); });
        // A full-screen button under the ad, as the win screen's next-level button might be.
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        MakeButton(root, "Next", At({0.0f, 0.0f}, {1080.0f, 1920.0f}), MakeTarget("Next"));
        Frames(1);
    }

    void ShowAd() {
        ads->ShowInterstitial(request, 4);
        ASSERT_TRUE(ads->IsInterstitialShowing());
    }
    engine::AdOverlayLayout Layout() const { return engine::AdOverlayLayout::For(Screen()); }

    engine::platform::ServiceCalls calls;
    engine::platform::LocalAdMediation* ads = nullptr;
    std::unique_ptr<engine::platform::Services> services;
    std::unique_ptr<engine::platform::ServicesScope> scope;
    AdShowRequest request = AdShowRequest::Create();
};

TEST_F(AdOverlay, SwallowsPressesAndClosesOnTheX) {
    ShowAd();
    const glm::vec2 card = Layout().card.Center();
    Tap(card);
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_TRUE(engine::IsPointerOverUi(world));
    Tap(Layout().close.Center());
    EXPECT_FALSE(ads->IsInterstitialShowing());
    // With the ad gone, the same tap reaches the button again.
    Tap(card);
    EXPECT_THAT(log, ElementsAre("ad:clicked", "ad:hidden", "Next:Down", "Next:Up", "Next:Click"));
}

TEST_F(AdOverlay, ATapMustStartAndEndOnTheSamePartOfTheAd) {
    ShowAd();
    Press(Layout().close.Center());
    MoveTo(Layout().card.Center());
    Release(Layout().card.Center());
    Press(Layout().card.Center());
    Release(Layout().close.Center());
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AdOverlay, TheDimmedBackdropTakesPressesButDoesNothing) {
    ShowAd();
    Tap({4.0f, 4.0f});
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AdOverlay, AnAdThatComesUpDuringAPressEndsItWithoutAClick) {
    Press(Layout().card.Center());
    ShowAd();
    Release(Layout().card.Center());
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, ElementsAre("Next:Down", "Next:Up"));
}

TEST_F(AdOverlay, TheCloseButtonSitsInsideTheCardOnEveryPhone) {
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1080, 2520), glm::vec2(450, 800)}) {
        const auto layout = engine::AdOverlayLayout::For(screen);
        EXPECT_EQ(layout.At(layout.close.Center()), engine::AdOverlayLayout::Region::Close);
        EXPECT_GE(layout.close.x, layout.card.x);
        EXPECT_LE(layout.close.Max().x, layout.card.Max().x);
        EXPECT_LE(layout.close.Max().y, layout.card.Max().y);
        EXPECT_GT(layout.close.Max().y, screen.y * 0.85f);                   // in the top corner
        EXPECT_GE(layout.close.width, std::min(screen.x, screen.y) * 0.1f);  // thumb-sized
    }
}

}  // namespace
}  // namespace ui_test
