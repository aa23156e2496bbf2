#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The app-events service's adapter: one named app event per level step, each with the single
/// parameter "Level", and the app activation on every return to the foreground.
class FacebookEvents : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FacebookEvents";
    static void Describe(engine::TypeBuilder<FacebookEvents>& t);

    /// "Level Started".
    void LogLevelStartedEvent(const std::string& level);
    /// "Level Reset".
    void LogLevelResetEvent(const std::string& level);
    /// "Level Failed".
    void LogLevelFailedEvent(const std::string& level);
    /// "Level Complete".
    void LogLevelCompleteEvent(const std::string& level);
    /// "Throwing Started".
    void LogThrowingStartedEvent(const std::string& level);
    /// Kept for scene wiring; the start-up scene brings the service up.
    void InitilizeFacebookSDK() {}

    /// Back in the foreground: activate the app, initialising the service first if needed.
    void OnApplicationPause(bool paused) override;

private:
    void LogEvent(std::string_view name, const std::string& level);
};

}  // namespace game
