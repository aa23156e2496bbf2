/*
 * Plays the part of an ad service inside the process: show, click and close calls become events
 * raised on the caller's AdRequestState. BeginInitialization starts a delay that Update ends, and
 * callbacks queued by RunWhenInitialized then run; until that point a show reports
 * kErrorNotInitialized. Requests are held by weak pointers, so destroying one silences its events.
 * Time is whatever BeginInitialization or Update last passed in, so the delay and the interstitial
 * gap stand still between those calls.
 */
#include "engine/platform/local_ad_mediation.h"

#include <fmt/format.h>

#include <utility>

#include "engine/log/log.h"

namespace engine::platform {
namespace {

// The service is told about a request's death only by the weak view failing to lock: each raise
// checks it afresh, since a handler may itself destroy the scene that owns the request.
template <typename List, typename... Args>
void RaiseIfAlive(const std::weak_ptr<AdRequestState>& request, List AdRequestState::*list,
                  Args&&... args) {
    // The locked pointer keeps the state alive for the whole raise, even if a handler drops the
    // last other reference to it.
    if (std::shared_ptr<AdRequestState> state = request.lock()) {
        ((*state).*list).Raise(std::forward<Args>(args)...);
    } else {
        Log::Debug("ads: a callback for a request that is gone was dropped");
    }
}

}  // namespace

LocalAdMediation::LocalAdMediation(LocalAdOptions options) : m_Options(options) {}

void LocalAdMediation::BeginInitialization(double unscaledSeconds) {
    if (m_Started) return;
    m_Started = true;
    m_Now = unscaledSeconds;
    // Started at 10.0 with a delay of 2.0, this is 12.0: Update(11.9) does nothing and
    // Update(12.0) finishes.
    m_ReadyAt = unscaledSeconds + m_Options.initializationSeconds;
    Log::Info("ads: initialising");
    // A zero delay is ready at once, so tests and tools need no clock.
    if (m_Options.initializationSeconds <= 0.0) FinishInitialization();
}

void LocalAdMediation::Update(double unscaledSeconds) {
    m_Now = unscaledSeconds;
    if (m_Started && !m_Initialized && m_Now >= m_ReadyAt) FinishInitialization();
}

void LocalAdMediation::FinishInitialization() {
    // Set before the queue runs, so a queued callback can show an ad straight away.
    m_Initialized = true;
    Log::Info("ads: initialised");
    // Callbacks may queue more; those run after the ones already waiting, in call order.
    for (std::size_t i = 0; i < m_Pending.size(); ++i) {
        // Moved out of the queue first, because the callback may append to m_Pending and so
        // relocate its elements while it is still running.
        Pending pending = std::move(m_Pending[i]);
        if (pending.listener.expired()) {
            Log::Debug("ads: a queued callback for a listener that is gone was dropped");
            continue;
        }
        pending.callback();
    }
    // Cleared only after the loop: until then the non-empty queue is what makes RunWhenInitialized
    // append instead of calling at once.
    m_Pending.clear();
}

void LocalAdMediation::RunWhenInitialized(const ListenerToken& listener,
                                          std::function<void()> callback) {
    if (!callback) return;
    if (m_Initialized && m_Pending.empty()) {
        callback();
        return;
    }
    // While the queue drains, a new callback still waits its turn behind the queued ones.
    m_Pending.push_back({listener.Watch(), std::move(callback)});
}

bool LocalAdMediation::CapAllows(int level, std::string& why) const {
    if (level < m_Options.firstLevelWithInterstitial) {
        why = fmt::format("level {} is below the first level with interstitials, {}", level,
                          m_Options.firstLevelWithInterstitial);
        return false;
    }
    // The gap runs from the moment the last interstitial was shown, not closed. With a gap of 30 s
    // and one shown at 100, a request at 129 is refused and one at 130 passes. The flag lets the
    // first one through whatever the clock says.
    if (m_AnyInterstitialShown &&
        m_Now - m_LastInterstitialAt < m_Options.minSecondsBetweenInterstitials) {
        why = fmt::format("the last one was {:.1f} s ago, the gap is {:.1f} s",
                          m_Now - m_LastInterstitialAt, m_Options.minSecondsBetweenInterstitials);
        return false;
    }
    return true;
}

void LocalAdMediation::ShowInterstitial(const AdShowRequest& request, int level) {
    if (request.IsEmpty()) {
        Log::Warning("ads: interstitial for level {} asked with no request; skipped", level);
        return;
    }
    const std::weak_ptr<AdRequestState> watched = request.Watch();
    const std::string unit = kInterstitialUnitId;
    if (!m_Initialized) {
        RaiseIfAlive(watched, &AdRequestState::failedToDisplay, unit, kErrorNotInitialized);
        return;
    }
    if (m_InterstitialShowing) {
        RaiseIfAlive(watched, &AdRequestState::failedToDisplay, unit, kErrorAlreadyShowing);
        return;
    }
    std::string why;
    // A capped request gets no event at all, neither displayed nor failedToDisplay, so a caller
    // must not wait for one before going on.
    if (!CapAllows(level, why)) {
        Log::Info("ads: no interstitial for level {}: {}", level, why);
        return;
    }
    // Comes before the state below changes, so a scripted failure neither starts the gap nor marks
    // an ad as showing.
    if (FailScripted(watched, unit)) return;
    m_AnyInterstitialShown = true;
    m_LastInterstitialAt = m_Now;
    m_InterstitialShowing = true;
    m_InterstitialLevel = level;
    m_InterstitialRequest = watched;
    Log::Info("ads: interstitial for level {} ({})", level, request->placement);
    RaiseIfAlive(watched, &AdRequestState::displayed, unit);
    // In Headless the ad closes within this same call, hidden right after displayed. The flag is
    // read again because a displayed handler may have closed it already.
    if (m_Options.presentation == AdPresentation::Headless && m_InterstitialShowing) {
        CloseInterstitial();
    }
}

bool LocalAdMediation::FailScripted(const std::weak_ptr<AdRequestState>& request,
                                    const std::string& unit) {
    // Zero means no failure is scripted. The code is used up by the first show to get this far,
    // interstitial or banner; shows turned down earlier leave it in place.
    if (m_ScriptedFailure == 0) return false;
    const int code = std::exchange(m_ScriptedFailure, 0);
    RaiseIfAlive(request, &AdRequestState::failedToDisplay, unit, code);
    return true;
}

void LocalAdMediation::ClickInterstitial() {
    if (!m_InterstitialShowing) return;
    RaiseIfAlive(m_InterstitialRequest, &AdRequestState::clicked, std::string(kInterstitialUnitId));
}

void LocalAdMediation::CloseInterstitial() {
    if (!m_InterstitialShowing) return;
    m_InterstitialShowing = false;
    // The flag and the stored request are cleared before the event, so a hidden handler can show
    // the next interstitial without being told one is showing, and without its new request being
    // wiped afterwards.
    const std::weak_ptr<AdRequestState> request = std::move(m_InterstitialRequest);
    m_InterstitialRequest.reset();
    RaiseIfAlive(request, &AdRequestState::hidden, std::string(kInterstitialUnitId));
}

void LocalAdMediation::ShowBanner(const AdShowRequest& request) {
    if (request.IsEmpty()) {
        Log::Warning("ads: banner asked with no request; skipped");
        return;
    }
    const std::weak_ptr<AdRequestState> watched = request.Watch();
    const std::string unit = kBannerUnitId;
    if (!m_Initialized) {
        RaiseIfAlive(watched, &AdRequestState::failedToDisplay, unit, kErrorNotInitialized);
        return;
    }
    if (FailScripted(watched, unit)) return;
    // A second show replaces the request the banner reports to and announces itself again.
    m_BannerShowing = true;
    m_BannerRequest = watched;
    RaiseIfAlive(watched, &AdRequestState::displayed, unit);
}

void LocalAdMediation::HideBanner() {
    if (!m_BannerShowing) return;
    m_BannerShowing = false;
    // Emptied before the raise for the same reason as in CloseInterstitial: a hidden handler may
    // show a new banner, whose request must survive.
    const std::weak_ptr<AdRequestState> request = std::move(m_BannerRequest);
    m_BannerRequest.reset();
    RaiseIfAlive(request, &AdRequestState::hidden, std::string(kBannerUnitId));
}

void LocalAdMediation::ClickBanner() {
    if (!m_BannerShowing) return;
    RaiseIfAlive(m_BannerRequest, &AdRequestState::clicked, std::string(kBannerUnitId));
}

}  // namespace engine::platform
