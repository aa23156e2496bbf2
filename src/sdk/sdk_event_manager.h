#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class AdsManager;
class FacebookEvents;
class GameAnalyticsEvents;

/// The one entry point for level events: fans each out to the app-events adapter, then the
/// game-analytics adapter, and passes advertisement requests to the ads manager. The three live
/// on this component's own object.
class SDKEventManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SDKEventManager";

    /// Finds the adapters and the ads manager on this object.
    void OnCreate() override;

    void LevelStarted(int level);
    /// `score` (the level's coins) goes to game analytics only.
    void LevelCompleted(int level, int score);
    void LevelFailed(int level);
    void LevelRestarted(int level);
    void ThrowingStarted(int level);
    /// Asks the ads manager for an interstitial for level `level`.
    void ShowInterstitial(int level);
    void ShowBanner();

private:
    engine::Ref<game::AdsManager> AdsManager;
    engine::Ref<game::FacebookEvents> FacebookEvents;
    engine::Ref<game::GameAnalyticsEvents> GameAnalyticsEvents;
};

}  // namespace game
