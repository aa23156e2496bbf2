#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "services/game_analytics_service.h"

namespace game {

/// The game-analytics service's adapter: progression events under "world01", the level name as
/// the second progression.
class GameAnalyticsEvents : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameAnalyticsEvents";

    /// The first progression name of every level.
    static constexpr std::string_view kWorld = "world01";

    /// Progression start.
    void LogLevelStartedEvent(const std::string& level);
    /// Progression fail.
    void LogLevelFailedEvent(const std::string& level);
    /// Progression complete with the level's coins as the score.
    void LogLevelCompleteEvent(const std::string& level, int score);
    /// Restarts and throws are not progression steps: nothing is sent.
    void LogLevelResetEvent(const std::string& /*level*/) {}
    void LogThrowingStartedEvent(const std::string& /*level*/) {}

private:
    void Send(services::ProgressionStatus status, const std::string& level,
              std::optional<int> score);
};

}  // namespace game
