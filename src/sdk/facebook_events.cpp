/*
 * Passes level steps and returns to the foreground on to the app-events service. The level methods
 * differ only in the event name and share LogEvent, which looks the services up on each call, so
 * no pointer is held between events. Activation goes separately through OnApplicationPause and
 * needs no event to have been logged.
 */
#include "sdk/facebook_events.h"

#include "engine/log/log.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {

void FacebookEvents::Describe(engine::TypeBuilder<FacebookEvents>& t) {
    t.Method("InitilizeFacebookSDK", &FacebookEvents::InitilizeFacebookSDK);
}

void FacebookEvents::LogEvent(std::string_view name, const std::string& level) {
    auto* services = GetWorld().GetService<services::Services>();
    if (!services) {
        engine::Log::Warning("FacebookEvents: no services installed; \"{}\" not sent", name);
        return;
    }
    // The level string is passed on unchanged: LogLevelFailedEvent("level7") sends "Level Failed"
    // with "Level" set to "level7".
    services->AppEvents().LogAppEvent(name, std::nullopt, {{"Level", level}});
}

void FacebookEvents::LogLevelStartedEvent(const std::string& level) {
    LogEvent("Level Started", level);
}

void FacebookEvents::LogLevelResetEvent(const std::string& level) {
    LogEvent("Level Reset", level);
}

void FacebookEvents::LogLevelFailedEvent(const std::string& level) {
    LogEvent("Level Failed", level);
}

void FacebookEvents::LogLevelCompleteEvent(const std::string& level) {
    LogEvent("Level Complete", level);
}

void FacebookEvents::LogThrowingStartedEvent(const std::string& level) {
    LogEvent("Throwing Started", level);
}

void FacebookEvents::OnApplicationPause(bool paused) {
    if (paused) return;
    auto* services = GetWorld().GetService<services::Services>();
    if (!services) return;
    services::AppEventsService& appEvents = services->AppEvents();
    // Returning here keeps later resumes from calling Initialize again on a service that is
    // already up.
    if (appEvents.IsInitialized()) {
        appEvents.ActivateApp();
        return;
    }
    // The service keeps the callback and may outlive this scene: it holds only the service.
    appEvents.Initialize([events = &appEvents] { events->ActivateApp(); });
}

}  // namespace game
