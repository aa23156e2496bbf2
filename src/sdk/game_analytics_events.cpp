#include "sdk/game_analytics_events.h"

#include "engine/log/log.h"
#include "engine/platform/services.h"

namespace game {

using engine::platform::ProgressionStatus;

void GameAnalyticsEvents::Send(ProgressionStatus status, const std::string& level,
                               std::optional<int> score) {
    engine::platform::Services* services = engine::platform::Services::Current();
    if (!services) {
        engine::Log::Warning("GameAnalyticsEvents: no services installed; progression not sent");
        return;
    }
    services->GameAnalytics().ProgressionEvent(status, kWorld, level, score);
}

void GameAnalyticsEvents::LogLevelStartedEvent(const std::string& _Level) {
    Send(ProgressionStatus::Start, _Level, std::nullopt);
}

void GameAnalyticsEvents::LogLevelFailedEvent(const std::string& _Level) {
    Send(ProgressionStatus::Fail, _Level, std::nullopt);
}

void GameAnalyticsEvents::LogLevelCompleteEvent(const std::string& _Level, int _Score) {
    Send(ProgressionStatus::Complete, _Level, _Score);
}

}  // namespace game
