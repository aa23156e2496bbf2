#include "sdk/ads_manager.h"

#include <fmt/format.h>

#include <string>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "services/services.h"

namespace game {
namespace {

using services::AdShowRequest;
using services::Services;

// The handlers keep no state and capture nothing of the component: they find the ads log when
// they run, since the service keeps a shown request past the scene that made it.
void LogInfo(const std::string& text) {
    if (Services* services = Services::Current()) services->GetAdsLog().Info(text);
}

void LogError(const std::string& text) {
    if (Services* services = Services::Current()) services->GetAdsLog().Error(text);
}

void AddLoggingHandlers(AdShowRequest& request, std::string_view displayed,
                        std::string_view clicked, std::string_view closed,
                        std::string_view failed) {
    request->displayed.Add([what = std::string(displayed)](const std::string& id) {
        LogInfo(fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->clicked.Add([what = std::string(clicked)](const std::string& id) {
        LogInfo(fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->hidden.Add([what = std::string(closed)](const std::string& id) {
        LogInfo(fmt::format("{} :: Ad Unit ID = {}", what, id));
    });
    request->failedToDisplay.Add([what = std::string(failed)](const std::string& id, int code) {
        LogError(fmt::format("{} :: Error = {} :: Ad Unit ID = {}", what, code, id));
    });
}

}  // namespace

void AdsManager::Describe(engine::TypeBuilder<AdsManager>& t) {
    t.Method("ShowBanner", &AdsManager::ShowBanner).Method("HideBanner", &AdsManager::HideBanner);
}

void AdsManager::OnStart() {
    int level = 1;
    if (GameSession* manager = GameSession::Instance.Get()) {
        level = manager->m_Level;
    } else {
        engine::Log::Warning("AdsManager on '{}': no GameManager; interstitials start at level 1",
                             GetGameObject().Name());
    }
    SetupInterstitialCallbacks(level);
    SetupBannerAdCallbacks();
}

void AdsManager::SetupCallbacks(int level) {
    SetupInterstitialCallbacks(level);
    SetupBannerAdCallbacks();
}

void AdsManager::SetupInterstitialCallbacks(int level) {
    showInterstitialRequest = AdShowRequest::Create();
    showInterstitialRequest->placement = std::string(kInterstitialPlacement);
    showInterstitialRequest->level = level;
    AddLoggingHandlers(showInterstitialRequest, "Displayed Interstitial Ad",
                       "Clicked Interstitial Ad", "Closed Interstitial Ad",
                       "Failed To Display Interstitial Video");
}

void AdsManager::SetupBannerAdCallbacks() {
    showBannerCallbacks = AdShowRequest::Create();
    AddLoggingHandlers(showBannerCallbacks, "Displayed Banner Ad", "Clicked Banner Ad",
                       "Closed Banner Ad", "Failed To Display Banner Ad");
}

void AdsManager::ShowInterstitial(int level) {
    if (showInterstitialRequest.IsEmpty()) {
        engine::Log::Warning(
            "AdsManager on '{}': interstitial for level {} asked for before set-up; skipped",
            GetGameObject().Name(), level);
        return;
    }
    Services* services = Services::Current();
    if (!services) {
        engine::Log::Warning("AdsManager: no services installed; interstitial skipped");
        return;
    }
    // The call owns its share of the request and nothing of this component: the game asks
    // just before it replaces the scene, and the ad is still wanted once the service is ready.
    auto request = std::make_shared<AdShowRequest>(showInterstitialRequest.Share());
    services->Ads().RunWhenInitialized([request, level] {
        Services* current = Services::Current();
        if (!current) return;
        (*request)->level = level;
        current->Ads().ShowInterstitial(*request, level);
    });
}

void AdsManager::ShowBanner() {
    if (showBannerCallbacks.IsEmpty()) {
        engine::Log::Warning("AdsManager on '{}': banner asked for before set-up; skipped",
                             GetGameObject().Name());
        return;
    }
    if (Services* services = Services::Current()) {
        services->Ads().ShowBanner(showBannerCallbacks);
    } else {
        engine::Log::Warning("AdsManager: no services installed; banner skipped");
    }
}

void AdsManager::HideBanner() {
    if (Services* services = Services::Current()) services->Ads().HideBanner();
}

}  // namespace game
