#include "sdk/ads_manager.h"

#include <fmt/format.h>

#include <string>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {
namespace {

using services::AdShowRequest;
using services::AdsLog;
using services::Services;

// The handlers run whenever the ad service raises them, perhaps after this scene is gone, so they
// capture nothing of the component: only the ads log, which belongs to the same services as the
// ad service that raises them and so lives as long as it. Without services nothing is logged.
void LogInfo(AdsLog* log, const std::string& text) {
    if (log) log->Info(text);
}

void LogError(AdsLog* log, const std::string& text) {
    if (log) log->Error(text);
}

void AddLoggingHandlers(AdShowRequest& request, AdsLog* log, std::string_view displayed,
                        std::string_view clicked, std::string_view closed,
                        std::string_view failed) {
    request->displayed.Add([log, what = std::string(displayed)](const std::string& id) {
        LogInfo(log, fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->clicked.Add([log, what = std::string(clicked)](const std::string& id) {
        LogInfo(log, fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->hidden.Add([log, what = std::string(closed)](const std::string& id) {
        LogInfo(log, fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->failedToDisplay.Add(
        [log, what = std::string(failed)](const std::string& id, int code) {
            LogError(log, fmt::format("{} :: Error = {} :: Ad Unit ID = {}", what, code, id));
        });
}

}  // namespace

void AdsManager::Describe(engine::TypeBuilder<AdsManager>& t) {
    t.Method("ShowBanner", &AdsManager::ShowBanner).Method("HideBanner", &AdsManager::HideBanner);
}

void AdsManager::OnStart() {
    int level = 1;
    // The level set here, or 1 without a session, stands only until the first interstitial is
    // shown, as ShowInterstitial writes its own level into the request.
    if (GameSession* manager = GameSession::Instance.Get()) {
        level = manager->m_Level;
    } else {
        engine::Log::Warning("AdsManager on '{}': no GameManager; interstitials start at level 1",
                             GetGameObject().Name());
    }
    SetupInterstitialCallbacks(level);
    SetupBannerAdCallbacks();
}

AdsLog* AdsManager::WorldAdsLog() const {
    Services* services = GetWorld().GetService<Services>();
    return services ? &services->GetAdsLog() : nullptr;
}

void AdsManager::SetupCallbacks(int level) {
    SetupInterstitialCallbacks(level);
    SetupBannerAdCallbacks();
}

void AdsManager::SetupInterstitialCallbacks(int level) {
    showInterstitialRequest = AdShowRequest::Create();
    showInterstitialRequest->placement = std::string(kInterstitialPlacement);
    showInterstitialRequest->level = level;
    AddLoggingHandlers(showInterstitialRequest, WorldAdsLog(), "Displayed Interstitial Ad",
                       "Clicked Interstitial Ad", "Closed Interstitial Ad",
                       "Failed To Display Interstitial Video");
}

void AdsManager::SetupBannerAdCallbacks() {
    showBannerCallbacks = AdShowRequest::Create();
    AddLoggingHandlers(showBannerCallbacks, WorldAdsLog(), "Displayed Banner Ad",
                       "Clicked Banner Ad", "Closed Banner Ad", "Failed To Display Banner Ad");
}

void AdsManager::ShowInterstitial(int level) {
    if (showInterstitialRequest.IsEmpty()) {
        engine::Log::Warning(
            "AdsManager on '{}': interstitial for level {} asked for before set-up; skipped",
            GetGameObject().Name(), level);
        return;
    }
    Services* services = GetWorld().GetService<Services>();
    if (!services) {
        engine::Log::Warning("AdsManager: no services installed; interstitial skipped");
        return;
    }
    // The call owns its share of the request and nothing of this component: the game asks
    // just before it replaces the scene, and the ad is still wanted once the service is ready.
    // The service keeps the call, so the call may keep the service.
    auto request = std::make_shared<AdShowRequest>(showInterstitialRequest.Share());
    services::AdMediationService* ads = &services->Ads();
    ads->RunWhenInitialized([ads, request, level] {
        (*request)->level = level;
        ads->ShowInterstitial(*request, level);
    });
}

void AdsManager::ShowBanner() {
    if (showBannerCallbacks.IsEmpty()) {
        engine::Log::Warning("AdsManager on '{}': banner asked for before set-up; skipped",
                             GetGameObject().Name());
        return;
    }
    if (Services* services = GetWorld().GetService<Services>()) {
        services->Ads().ShowBanner(showBannerCallbacks);
    } else {
        engine::Log::Warning("AdsManager: no services installed; banner skipped");
    }
}

void AdsManager::HideBanner() {
    if (Services* services = GetWorld().GetService<Services>()) services->Ads().HideBanner();
}

}  // namespace game
