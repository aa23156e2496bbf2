/*
 * Turns service calls into lines of text appended to a list held by reference, so that list must
 * outlive the services. App-events start-up callbacks pass through a queue that
 * CompleteInitialization drains, either at once or when a held test asks for it. Attribution also
 * hands its configuration to an inner local service, which decides whether it is running.
 */
#include "support/recording_services.h"

#include <fmt/format.h>

namespace services {

void RecordingAppEvents::Initialize(std::function<void()> onInitialized) {
    m_Calls.push_back("app-events: initialize");
    // Queued before the hold is checked, so immediate and held completion run callbacks the same
    // way; an empty callback is dropped, as calling it would throw.
    if (onInitialized) m_Waiting.push_back(std::move(onInitialized));
    if (!m_Hold) CompleteInitialization();
}

void RecordingAppEvents::CompleteInitialization() {
    m_Hold = false;
    if (!m_Initialized) m_Calls.push_back("app-events: initialized");
    m_Initialized = true;
    std::vector<std::function<void()>> waiting;
    // Emptying the member first lets a callback call Initialize again without growing the vector
    // being walked.
    waiting.swap(m_Waiting);
    for (auto& callback : waiting)
        callback();
}

void RecordingAppEvents::ActivateApp() {
    m_Calls.push_back("app-events: activate app");
}

void RecordingAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                     Parameters parameters) {
    std::string line = fmt::format("app-events: event \"{}\"", name);
    // Tests presence, not value, so a sum of zero is still written.
    if (valueToSum) line += fmt::format(" sum={}", *valueToSum);
    for (const auto& [key, value] : parameters)
        line += fmt::format(" {}={}", key, value);
    m_Calls.push_back(std::move(line));
}

void RecordingGameAnalytics::Initialize() {
    m_Calls.push_back("game-analytics: initialize");
}

void RecordingGameAnalytics::ProgressionEvent(ProgressionStatus status,
                                              std::string_view progression01,
                                              std::string_view progression02,
                                              std::optional<int> score) {
    std::string line = fmt::format("game-analytics: progression {} {} {}", ToString(status),
                                   progression01, progression02);
    if (score) line += fmt::format(" score={}", *score);
    m_Calls.push_back(std::move(line));
}

void RecordingAttribution::Start(const AttributionConfig& config) {
    m_Calls.push_back(fmt::format(
        "attribution: start token={} {} suppress-log={} log-level={} background={}",
        config.appToken,
        config.environment == AttributionEnvironment::Production ? "production" : "sandbox",
        config.allowSuppressLog ? "yes" : "no", ToString(config.logLevel),
        config.sendInBackground ? "on" : "off"));
    // Recorded first, so a configuration the inner service turns down still shows in the list.
    m_Inner.Start(config);
}

}  // namespace services
