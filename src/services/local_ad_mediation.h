#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/ad_mediation_service.h"

namespace services {

/// How the stand-in presents an interstitial: at once and gone again (no window), or as an
/// overlay that stays until the player closes it.
enum class AdPresentation { Headless, Window };

/// The stand-in's own rules. The cap keeps a new player's first levels free of interstitials
/// and puts a minimum gap between two of them, the usual shape of a mediation dashboard's
/// frequency cap.
struct LocalAdOptions {
    AdPresentation presentation = AdPresentation::Headless;
    double initializationSeconds = 0.5;  ///< From BeginInitialization to ready, unscaled seconds.
    int firstLevelWithInterstitial = 3;  ///< Requests for lower levels show nothing.
    double minSecondsBetweenInterstitials = 30.0;  ///< From one display to the next, unscaled.
};

/// The ad-mediation service on this machine. Initialises a little after launch on the unscaled
/// clock it is given through Update, shows interstitials under a frequency cap and a banner,
/// and raises the request's callbacks with its own ad unit ids. A display that is asked for
/// while an interstitial already shows, a banner before initialisation, or a failure scripted
/// with FailNextDisplay raise "failed to display" with one of the codes below.
class LocalAdMediation final : public AdMediationService {
public:
    static constexpr const char* kInterstitialUnitId = "local-interstitial-01";
    static constexpr const char* kBannerUnitId = "local-banner-01";
    /// Error codes raised with "failed to display".
    static constexpr int kErrorNotInitialized = 1;
    static constexpr int kErrorAlreadyShowing = 2;

    explicit LocalAdMediation(LocalAdOptions options = {});
    const LocalAdOptions& Options() const { return m_Options; }

    /// Starts initialising at `unscaledSeconds` (launch); a second call does nothing.
    void BeginInitialization(double unscaledSeconds);
    /// Advances the clock; finishes initialising when its time has come and then runs the
    /// queued callbacks in order.
    void Update(double unscaledSeconds) override;

    bool IsInitialized() const override { return m_Initialized; }
    /// Unscaled seconds as of the last Update (or BeginInitialization).
    double Now() const { return m_Now; }
    void RunWhenInitialized(const engine::platform::ListenerToken& listener,
                            std::function<void()> callback) override;
    void RunWhenInitialized(std::function<void()> callback) override;
    void ShowInterstitial(const AdShowRequest& request, int level) override;
    void ShowBanner(const AdShowRequest& request) override;
    void HideBanner() override;

    /// For the presentation code: an interstitial overlay is up (window mode only).
    bool IsInterstitialShowing() const { return m_InterstitialShowing; }
    /// The level the showing interstitial was asked for.
    int ShowingInterstitialLevel() const { return m_InterstitialLevel; }
    /// The player tapped the showing interstitial (it stays up).
    void ClickInterstitial();
    /// The player closed the showing interstitial.
    void CloseInterstitial();
    bool IsBannerShowing() const { return m_BannerShowing; }
    /// The player tapped the banner.
    void ClickBanner();
    /// Makes the next display, interstitial or banner, fail with `errorCode`.
    void FailNextDisplay(int errorCode) { m_ScriptedFailure = errorCode; }

private:
    /// Raises the failure FailNextDisplay asked for, once; false when none is waiting.
    bool FailScripted(AdRequestState& request, const std::string& unit);

    struct Pending {
        std::weak_ptr<const void> listener;
        bool watched = true;  ///< false: runs whoever asked, see the overload without a token
        std::function<void()> callback;
    };
    void Queue(Pending pending);

    bool CapAllows(int level, std::string& why) const;
    void FinishInitialization();

    LocalAdOptions m_Options;
    double m_Now = 0.0;
    bool m_Started = false;
    double m_ReadyAt = 0.0;
    bool m_Initialized = false;
    std::vector<Pending> m_Pending;

    bool m_InterstitialShowing = false;
    int m_InterstitialLevel = 0;
    std::shared_ptr<AdRequestState> m_InterstitialRequest;
    bool m_AnyInterstitialShown = false;
    double m_LastInterstitialAt = 0.0;

    bool m_BannerShowing = false;
    std::shared_ptr<AdRequestState> m_BannerRequest;

    int m_ScriptedFailure = 0;  // 0: none
};

}  // namespace services
