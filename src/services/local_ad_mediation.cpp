#include "services/local_ad_mediation.h"

#include <fmt/format.h>

#include <utility>

#include "engine/log/log.h"

namespace services {
namespace {

// Each raise holds the request itself: a handler may replace the scene that made it, or ask
// for the next ad, while its list is still running.
template <typename List, typename... Args>
void RaiseOn(std::shared_ptr<AdRequestState> request, List AdRequestState::*list, Args&&... args) {
    if (request) ((*request).*list).Raise(std::forward<Args>(args)...);
}

}  // namespace

LocalAdMediation::LocalAdMediation(LocalAdOptions options) : m_Options(options) {}

void LocalAdMediation::BeginInitialization(double unscaledSeconds) {
    if (m_Started) return;
    m_Started = true;
    m_Now = unscaledSeconds;
    m_ReadyAt = unscaledSeconds + m_Options.initializationSeconds;
    engine::Log::Info("ads: initialising");
    // A zero delay is ready at once, so tests and tools need no clock.
    if (m_Options.initializationSeconds <= 0.0) FinishInitialization();
}

void LocalAdMediation::Update(double unscaledSeconds) {
    m_Now = unscaledSeconds;
    if (m_Started && !m_Initialized && m_Now >= m_ReadyAt) FinishInitialization();
}

void LocalAdMediation::FinishInitialization() {
    m_Initialized = true;
    engine::Log::Info("ads: initialised");
    // Callbacks may queue more; those run after the ones already waiting, in call order.
    for (std::size_t i = 0; i < m_Pending.size(); ++i) {
        Pending pending = std::move(m_Pending[i]);
        if (pending.watched && pending.listener.expired()) {
            engine::Log::Debug("ads: a queued callback for a listener that is gone was dropped");
            continue;
        }
        pending.callback();
    }
    m_Pending.clear();
}

void LocalAdMediation::RunWhenInitialized(const engine::platform::ListenerToken& listener,
                                          std::function<void()> callback) {
    Queue({listener.Watch(), true, std::move(callback)});
}

void LocalAdMediation::RunWhenInitialized(std::function<void()> callback) {
    Queue({{}, false, std::move(callback)});
}

void LocalAdMediation::Queue(Pending pending) {
    if (!pending.callback) return;
    if (m_Initialized && m_Pending.empty()) {
        pending.callback();
        return;
    }
    // While the queue drains, a new callback still waits its turn behind the queued ones.
    m_Pending.push_back(std::move(pending));
}

bool LocalAdMediation::CapAllows(int level, std::string& why) const {
    if (level < m_Options.firstLevelWithInterstitial) {
        why = fmt::format("level {} is below the first level with interstitials, {}", level,
                          m_Options.firstLevelWithInterstitial);
        return false;
    }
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
        engine::Log::Warning("ads: interstitial for level {} asked with no request; skipped",
                             level);
        return;
    }
    const std::shared_ptr<AdRequestState> state = request.Keep();
    const std::string unit = kInterstitialUnitId;
    if (!m_Initialized) {
        RaiseOn(state, &AdRequestState::failedToDisplay, unit, kErrorNotInitialized);
        return;
    }
    if (m_InterstitialShowing) {
        RaiseOn(state, &AdRequestState::failedToDisplay, unit, kErrorAlreadyShowing);
        return;
    }
    std::string why;
    if (!CapAllows(level, why)) {
        engine::Log::Info("ads: no interstitial for level {}: {}", level, why);
        return;
    }
    if (FailScripted(*state, unit)) return;
    m_AnyInterstitialShown = true;
    m_LastInterstitialAt = m_Now;
    m_InterstitialShowing = true;
    m_InterstitialLevel = level;
    // Kept until it is closed: the scene that asked is often replaced in this very frame.
    m_InterstitialRequest = state;
    engine::Log::Info("ads: interstitial for level {} ({})", level, request->placement);
    RaiseOn(state, &AdRequestState::displayed, unit);
    if (m_Options.presentation == AdPresentation::Headless && m_InterstitialShowing) {
        CloseInterstitial();
    }
}

bool LocalAdMediation::FailScripted(AdRequestState& request, const std::string& unit) {
    if (m_ScriptedFailure == 0) return false;
    const int code = std::exchange(m_ScriptedFailure, 0);
    request.failedToDisplay.Raise(unit, code);
    return true;
}

void LocalAdMediation::ClickInterstitial() {
    if (!m_InterstitialShowing) return;
    RaiseOn(m_InterstitialRequest, &AdRequestState::clicked, std::string(kInterstitialUnitId));
}

void LocalAdMediation::CloseInterstitial() {
    if (!m_InterstitialShowing) return;
    m_InterstitialShowing = false;
    // The last callback: the request is let go as it is raised.
    RaiseOn(std::move(m_InterstitialRequest), &AdRequestState::hidden,
            std::string(kInterstitialUnitId));
}

void LocalAdMediation::ShowBanner(const AdShowRequest& request) {
    if (request.IsEmpty()) {
        engine::Log::Warning("ads: banner asked with no request; skipped");
        return;
    }
    const std::shared_ptr<AdRequestState> state = request.Keep();
    const std::string unit = kBannerUnitId;
    if (!m_Initialized) {
        RaiseOn(state, &AdRequestState::failedToDisplay, unit, kErrorNotInitialized);
        return;
    }
    if (FailScripted(*state, unit)) return;
    // A second show replaces the request the banner reports to and announces itself again.
    m_BannerShowing = true;
    m_BannerRequest = state;
    RaiseOn(state, &AdRequestState::displayed, unit);
}

void LocalAdMediation::HideBanner() {
    if (!m_BannerShowing) return;
    m_BannerShowing = false;
    RaiseOn(std::move(m_BannerRequest), &AdRequestState::hidden, std::string(kBannerUnitId));
}

void LocalAdMediation::ClickBanner() {
    if (!m_BannerShowing) return;
    RaiseOn(m_BannerRequest, &AdRequestState::clicked, std::string(kBannerUnitId));
}

}  // namespace services
