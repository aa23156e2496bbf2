#pragma once

#include <string>
#include <vector>

#include "services/app_events_service.h"
#include "services/attribution_service.h"
#include "services/game_analytics_service.h"

namespace services {

/// One list of readable lines that several recording services write to, so a test sees the
/// order of calls across services, e.g.
///   app-events: event "Level Complete" Level=level12
///   game-analytics: progression complete world01 level12 score=40
using ServiceCalls = std::vector<std::string>;

/// An app-events service for tests: records each call; initialisation completes at once.
class RecordingAppEvents final : public AppEventsService {
public:
    explicit RecordingAppEvents(ServiceCalls& calls) : m_Calls(calls) {}

    bool IsInitialized() const override { return m_Initialized; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     Parameters parameters) override;

    /// Leaves the service uninitialised until the test calls CompleteInitialization, to show
    /// what waits on the completion callback.
    void HoldInitialization() { m_Hold = true; }
    void CompleteInitialization();

private:
    ServiceCalls& m_Calls;
    bool m_Initialized = false;
    bool m_Hold = false;
    std::vector<std::function<void()>> m_Waiting;
};

/// A game-analytics service for tests: records each call.
class RecordingGameAnalytics final : public GameAnalyticsService {
public:
    explicit RecordingGameAnalytics(ServiceCalls& calls) : m_Calls(calls) {}

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                          std::string_view progression02,
                          std::optional<int> score = std::nullopt) override;

private:
    ServiceCalls& m_Calls;
};

/// An attribution service for tests: records the configuration it is started with, then
/// behaves like the local one (a malformed token leaves it off).
class RecordingAttribution final : public AttributionService {
public:
    explicit RecordingAttribution(ServiceCalls& calls) : m_Calls(calls) {}

    void Start(const AttributionConfig& config) override;
    bool IsRunning() const override { return m_Inner.IsRunning(); }

private:
    ServiceCalls& m_Calls;
    LocalAttribution m_Inner;
};

}  // namespace services
