#include "sdk/facebook_events.h"

#include "engine/log/log.h"
#include "services/services.h"

namespace game {

void FacebookEvents::Describe(engine::TypeBuilder<FacebookEvents>& t) {
    t.Method("InitilizeFacebookSDK", &FacebookEvents::InitilizeFacebookSDK);
}

void FacebookEvents::LogEvent(std::string_view name, const std::string& level) {
    services::Services* services = services::Services::Current();
    if (!services) {
        engine::Log::Warning("FacebookEvents: no services installed; \"{}\" not sent", name);
        return;
    }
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
    services::Services* services = services::Services::Current();
    if (!services) return;
    services::AppEventsService& appEvents = services->AppEvents();
    if (appEvents.IsInitialized()) {
        appEvents.ActivateApp();
        return;
    }
    appEvents.Initialize([] {
        if (auto* current = services::Services::Current()) current->AppEvents().ActivateApp();
    });
}

}  // namespace game
