#pragma once

#include <optional>
#include <string_view>

namespace services {

/// Status of a progression event.
enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete", "fail".
std::string_view ToString(ProgressionStatus status);

/// The game-analytics service: progression events through named levels of the game.
class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;

    virtual void Initialize() = 0;
    /// One progression event; `score` only for completions.
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02,
                                  std::optional<int> score = std::nullopt) = 0;
};

}  // namespace services
