#include "sdk/sdk_event_manager.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "sdk/ads_manager.h"
#include "sdk/facebook_events.h"
#include "sdk/game_analytics_events.h"
#include "sdk/level_name.h"

namespace game {

void SDKEventManager::OnCreate() {
    AdsManager = GetComponent<game::AdsManager>();
    FacebookEvents = GetComponent<game::FacebookEvents>();
    GameAnalyticsEvents = GetComponent<game::GameAnalyticsEvents>();
    if (!FacebookEvents || !GameAnalyticsEvents || !AdsManager) {
        engine::Log::Warning(
            "SDKEventManager on '{}': the object lacks{}{}{}; those events go nowhere",
            GetGameObject().Name(), FacebookEvents ? "" : " FacebookEvents",
            GameAnalyticsEvents ? "" : " GameAnalyticsEvents", AdsManager ? "" : " AdsManager");
    }
}

void SDKEventManager::LevelStarted(int _Level) {
    const std::string level = AnalyticsLevelName(_Level);
    if (FacebookEvents) FacebookEvents->LogLevelStartedEvent(level);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelStartedEvent(level);
}

void SDKEventManager::LevelCompleted(int _Level, int _Score) {
    const std::string level = AnalyticsLevelName(_Level);
    if (FacebookEvents) FacebookEvents->LogLevelCompleteEvent(level);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelCompleteEvent(level, _Score);
}

void SDKEventManager::LevelFailed(int _Level) {
    const std::string level = AnalyticsLevelName(_Level);
    if (FacebookEvents) FacebookEvents->LogLevelFailedEvent(level);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelFailedEvent(level);
}

void SDKEventManager::LevelRestarted(int _Level) {
    const std::string level = AnalyticsLevelName(_Level);
    if (FacebookEvents) FacebookEvents->LogLevelResetEvent(level);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelResetEvent(level);
}

void SDKEventManager::ThrowingStarted(int _Level) {
    const std::string level = AnalyticsLevelName(_Level);
    if (FacebookEvents) FacebookEvents->LogThrowingStartedEvent(level);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogThrowingStartedEvent(level);
}

void SDKEventManager::ShowInterstitial(int _Level) {
    if (AdsManager) AdsManager->ShowInterstitial(_Level);
}

void SDKEventManager::ShowBanner() {
    if (AdsManager) AdsManager->ShowBanner();
}

}  // namespace game
