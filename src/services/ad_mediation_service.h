#pragma once

#include <functional>

#include "engine/platform/listener_token.h"
#include "services/ad_show_request.h"

namespace services {

/// The ad-mediation service: interstitials and a banner. It lives for the whole run, across
/// scene loads. An ad on screen keeps its request, whose handlers own what they use; a queued
/// callback tied to a listener token is skipped once the listener is gone. Main thread only.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual bool IsInitialized() const = 0;
    /// Runs `callback` once the service is initialised: at once if it is, else when it becomes
    /// so, in the order of the calls. Dropped if `listener` is gone by then.
    virtual void RunWhenInitialized(const engine::platform::ListenerToken& listener,
                                    std::function<void()> callback) = 0;
    /// The same for a callback that owns everything it uses (a show request, say), so it runs
    /// even when whoever asked is gone by then: a scene that asks for an ad and is replaced in
    /// the same frame still gets its ad.
    virtual void RunWhenInitialized(std::function<void()> callback) = 0;
    /// Asks for an interstitial for `level`; the service decides whether one is shown and raises
    /// the request's callbacks. It keeps the request alive until its last callback (closed or
    /// failed to display), also past the scene that made it. An empty request is skipped with a
    /// warning.
    virtual void ShowInterstitial(const AdShowRequest& request, int level) = 0;
    /// Shows the banner, raising the request's callbacks; the request is kept until the banner
    /// is hidden or replaced.
    virtual void ShowBanner(const AdShowRequest& request) = 0;
    /// Hides the banner if it shows.
    virtual void HideBanner() = 0;
    /// Advances a service that runs on the game's clock; `unscaledSeconds` is time since launch.
    virtual void Update(double unscaledSeconds) { (void)unscaledSeconds; }
};

}  // namespace services
