/*
 * Turns level starts, failures and completions into progression events. Each method picks a status
 * and goes through Send, which drops the event with a warning when the world has no services.
 */
#include "sdk/game_analytics_events.h"

#include "engine/log/log.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {

using services::ProgressionStatus;

void GameAnalyticsEvents::Send(ProgressionStatus status, const std::string& level,
                               std::optional<int> score) {
    auto* services = GetWorld().GetService<services::Services>();
    if (!services) {
        engine::Log::Warning("GameAnalyticsEvents: no services installed; progression not sent");
        return;
    }
    // Completing "level7" with 30 coins sends Complete, "world01", "level7" and 30; a start or
    // failure passes std::nullopt, which is distinct from a score of 0.
    services->GameAnalytics().ProgressionEvent(status, kWorld, level, score);
}

void GameAnalyticsEvents::LogLevelStartedEvent(const std::string& level) {
    Send(ProgressionStatus::Start, level, std::nullopt);
}

void GameAnalyticsEvents::LogLevelFailedEvent(const std::string& level) {
    Send(ProgressionStatus::Fail, level, std::nullopt);
}

void GameAnalyticsEvents::LogLevelCompleteEvent(const std::string& level, int score) {
    Send(ProgressionStatus::Complete, level, score);
}

}  // namespace game
