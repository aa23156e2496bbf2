/*
 * Passes each level event to both analytics adapters and each ad call to the ads adapter. OnCreate
 * finds the three on this object and has to run first; later calls skip an adapter that is
 * missing. The level number is turned into a name once per event, so both analytics services
 * receive the same text.
 */
#include "sdk/sdk_event_manager.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "sdk/ads_manager.h"
#include "sdk/facebook_events.h"
#include "sdk/game_analytics_events.h"
#include "sdk/level_name.h"

namespace game {

void SDKEventManager::OnCreate() {
    // Inside this class the plain name means the member, so the component type needs the game::
    // prefix.
    AdsManager = GetComponent<game::AdsManager>();
    FacebookEvents = GetComponent<game::FacebookEvents>();
    GameAnalyticsEvents = GetComponent<game::GameAnalyticsEvents>();
    // One warning names all the missing adapters: if only the ads one is absent, it reads "the
    // object lacks AdsManager; those events go nowhere".
    if (!FacebookEvents || !GameAnalyticsEvents || !AdsManager) {
        engine::Log::Warning(
            "SDKEventManager on '{}': the object lacks{}{}{}; those events go nowhere",
            GetGameObject().Name(), FacebookEvents ? "" : " FacebookEvents",
            GameAnalyticsEvents ? "" : " GameAnalyticsEvents", AdsManager ? "" : " AdsManager");
    }
}

void SDKEventManager::LevelStarted(int level) {
    const std::string name = AnalyticsLevelName(level);
    if (FacebookEvents) FacebookEvents->LogLevelStartedEvent(name);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelStartedEvent(name);
}

// The score reaches only the game-analytics adapter; the app event carries just the level name.
void SDKEventManager::LevelCompleted(int level, int score) {
    const std::string name = AnalyticsLevelName(level);
    if (FacebookEvents) FacebookEvents->LogLevelCompleteEvent(name);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelCompleteEvent(name, score);
}

void SDKEventManager::LevelFailed(int level) {
    const std::string name = AnalyticsLevelName(level);
    if (FacebookEvents) FacebookEvents->LogLevelFailedEvent(name);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelFailedEvent(name);
}

// In effect only the app event is sent, as the game-analytics adapter has an empty body for
// resets.
void SDKEventManager::LevelRestarted(int level) {
    const std::string name = AnalyticsLevelName(level);
    if (FacebookEvents) FacebookEvents->LogLevelResetEvent(name);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogLevelResetEvent(name);
}

// As with restarts, the game-analytics adapter sends nothing for this.
void SDKEventManager::ThrowingStarted(int level) {
    const std::string name = AnalyticsLevelName(level);
    if (FacebookEvents) FacebookEvents->LogThrowingStartedEvent(name);
    if (GameAnalyticsEvents) GameAnalyticsEvents->LogThrowingStartedEvent(name);
}

// Hands on the plain number, not the analytics name. A missing adapter is passed over silently,
// since OnCreate has already warned about it.
void SDKEventManager::ShowInterstitial(int level) {
    if (AdsManager) AdsManager->ShowInterstitial(level);
}

void SDKEventManager::ShowBanner() {
    if (AdsManager) AdsManager->ShowBanner();
}

}  // namespace game
