#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "services/ad_show_request.h"

namespace services {
class AdsLog;
}

namespace game {

/// The game's only contact with the ad-mediation service: two show requests (interstitial and
/// banner) whose handlers write every display, click, close and failure to the ads log, and
/// the show operations. The service outlives the scene and keeps a request it is showing (or
/// will show, once ready) past it, so an ad asked for just before a scene load is still shown
/// and logged; nothing it calls reaches the component itself.
class AdsManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdsManager";
    static void Describe(engine::TypeBuilder<AdsManager>& t);

    /// Placement of every interstitial request.
    static constexpr std::string_view kInterstitialPlacement = "Level_Start";

    /// Builds both requests, the interstitial one for the game manager's level.
    void OnStart() override;

    /// Once the service is initialised, even if this scene is gone by then: sets the
    /// interstitial request's level to `level` (kept for later shows) and asks for an
    /// interstitial. Before OnStart: skipped with a warning.
    void ShowInterstitial(int level);
    void ShowBanner();
    void HideBanner();

    /// The requests, for tests and debugging overlays; empty before OnStart.
    const services::AdShowRequest& InterstitialRequest() const { return showInterstitialRequest; }
    const services::AdShowRequest& BannerRequest() const { return showBannerCallbacks; }

private:
    /// The log of the world's services; null in a world without them.
    services::AdsLog* WorldAdsLog() const;
    void SetupCallbacks(int level);
    void SetupInterstitialCallbacks(int level);
    void SetupBannerAdCallbacks();

    services::AdShowRequest showInterstitialRequest;
    services::AdShowRequest showBannerCallbacks;
};

}  // namespace game
