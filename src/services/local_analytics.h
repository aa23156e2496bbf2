#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/line_file.h"
#include "services/app_events_service.h"
#include "services/game_analytics_service.h"

namespace services {

/// The app-events service on this machine: every call becomes one JSON line of
/// `app-events.jsonl` in the given folder, e.g.
///   {"type":"initialize"}
///   {"type":"activate_app"}
///   {"type":"event","name":"Level Started","parameters":{"Level":"level7"}}
/// with "value_to_sum" added to an event only when one is given. Initialisation completes at
/// once. Events logged before it are still written: the file is for us, not a real backend.
class LocalAppEvents final : public AppEventsService {
public:
    /// `folder` is the data folder's analytics folder; empty gives a service that writes nothing.
    explicit LocalAppEvents(const std::filesystem::path& folder);

    bool IsInitialized() const override { return m_Initialized; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     Parameters parameters) override;

    const std::filesystem::path& Path() const { return m_File.Path(); }

private:
    engine::platform::LineFile m_File;
    // Every line is built here, so an event logged mid-race allocates nothing.
    std::string m_Line;
    bool m_Initialized = false;
};

/// The game-analytics service on this machine: one JSON line of `progression.jsonl` per call,
/// e.g.
///   {"type":"initialize"}
///   {"type":"progression","status":"complete","progression01":"world01",
///    "progression02":"level12","score":40}
/// (one line in the file), "score" present only when given.
class LocalGameAnalytics final : public GameAnalyticsService {
public:
    explicit LocalGameAnalytics(const std::filesystem::path& folder);

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                          std::string_view progression02,
                          std::optional<int> score = std::nullopt) override;

    const std::filesystem::path& Path() const { return m_File.Path(); }

private:
    engine::platform::LineFile m_File;
    std::string m_Line;
};

}  // namespace services
