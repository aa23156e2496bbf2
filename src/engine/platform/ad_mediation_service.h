#pragma once

#include <functional>

#include "engine/platform/ad_show_request.h"
#include "engine/platform/listener_token.h"

namespace engine::platform {

/// The ad-mediation service: interstitials and a banner. It lives for the whole run, across
/// scene loads; what it calls back is reached only through weak views (the request, the
/// listener's token), so a listener that is gone is skipped. Main thread only.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual bool IsInitialized() const = 0;
    /// Runs `callback` once the service is initialised: at once if it is, else when it becomes
    /// so, in the order of the calls. Dropped if `listener` is gone by then.
    virtual void RunWhenInitialized(const ListenerToken& listener,
                                    std::function<void()> callback) = 0;
    /// Asks for an interstitial for `level`; the service decides whether one is shown and raises
    /// the request's callbacks. An empty request is skipped with a warning.
    virtual void ShowInterstitial(const AdShowRequest& request, int level) = 0;
    /// Shows the banner, raising the request's callbacks.
    virtual void ShowBanner(const AdShowRequest& request) = 0;
    /// Hides the banner if it shows.
    virtual void HideBanner() = 0;
    /// Advances a service that runs on the game's clock; `unscaledSeconds` is time since launch.
    virtual void Update(double unscaledSeconds) { (void)unscaledSeconds; }
};

}  // namespace engine::platform
