/*
 * Exercises the bundle of game services in two forms: the local one, which writes analytics and
 * logs under a data folder, and one built from recording parts that note calls in a shared list.
 * The local tests open a folder, create the services on it and then read the resulting files or
 * the captured log. The recording tests check pausing, a missing part and the order of calls
 * across services.
 */
#include "services/services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"
#include "support/recording_haptics.h"
#include "support/recording_services.h"
#include "support/world_services.h"

namespace {

using engine::platform::DataFolder;
using platform_test::ReadLines;
using platform_test::TempDir;
using services::Services;
using services::ServicesOptions;
using testing_support::RecordingParts;

ServicesOptions WithSettings(const std::filesystem::path& settings) {
    ServicesOptions options;
    options.settingsPath = settings;
    return options;
}

TEST(Services, LocalServicesWriteIntoTheDataFolder) {
    TempDir temp;
    auto folder = DataFolder::OpenAt(temp.Path() / "data");
    ASSERT_TRUE(folder.folder);
    platform_test::WriteFile(temp.Path() / "settings.json",
                             R"({"attribution": {"app_token": "abcdef123456"}})");
    // The last argument is the starting time on the same clock that Update receives later.
    auto services =
        Services::CreateLocal(*folder.folder, WithSettings(temp.Path() / "settings.json"), 2.0);

    // The callback runs within this test without any Update, and its activate_app line must come
    // after the initialize line.
    services->AppEvents().Initialize([&] { services->AppEvents().ActivateApp(); });
    services->GameAnalytics().Initialize();
    services->GetAdsLog().Info("hello");

    const auto data = temp.Path() / "data";
    EXPECT_EQ(ReadLines(data / "analytics" / "app-events.jsonl"),
              (std::vector<std::string>{R"({"type":"initialize"})", R"({"type":"activate_app"})"}));
    EXPECT_EQ(ReadLines(data / "analytics" / "progression.jsonl"),
              (std::vector<std::string>{R"({"type":"initialize"})"}));
    const auto ads = ReadLines(data / "logs" / "ads.log");
    // Stops here on any other count, since the next check indexes the first line.
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_THAT(ads[0], testing::EndsWith("] [info] hello"));
    EXPECT_EQ(services->Settings().attributionAppToken, "abcdef123456");

    // The ads started initialising at the time given, and finish on the clock passed to Update.
    ASSERT_NE(services->LocalAds(), nullptr);
    // Update takes a point in time, not a step. Counted from 2.0, 0.4 s is too early and 0.5 s is
    // enough, so the ads need more than 0.4 s and at most 0.5 s.
    services->Update(2.4);
    EXPECT_FALSE(services->Ads().IsInitialized());
    services->Update(2.5);
    EXPECT_TRUE(services->Ads().IsInitialized());
}

TEST(Services, AGameThatDoesNotHoldTheFolderAddsNothingToTheHoldersAnalytics) {
    TempDir temp;
    auto holder = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(holder.folder);
    // No none.json is written, so the settings fail to load; analytics must work regardless.
    auto held = Services::CreateLocal(*holder.folder, WithSettings(temp.Path() / "none.json"));
    held->AppEvents().Initialize(nullptr);
    held->GameAnalytics().Initialize();

    // The holder is still alive, so this second opening yields a folder object that carries a
    // refusal instead of failing outright.
    auto second = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(second.folder);
    ASSERT_NE(second.folder->Refusal(), engine::platform::WritePermit::FolderRefusal::None);
    engine::LogCapture capture;
    auto services = Services::CreateLocal(*second.folder, WithSettings(temp.Path() / "none.json"));
    services->AppEvents().Initialize(nullptr);
    services->AppEvents().LogAppEvent("Level Started", std::nullopt, {{"Level", "level1"}});
    services->GameAnalytics().Initialize();
    // The single line is the holder's own. Had the second game written too, its initialize and its
    // event would make three.
    EXPECT_EQ(ReadLines(temp.Path() / "analytics" / "app-events.jsonl"),
              (std::vector<std::string>{R"({"type":"initialize"})"}));
    EXPECT_EQ(ReadLines(temp.Path() / "analytics" / "progression.jsonl"),
              (std::vector<std::string>{R"({"type":"initialize"})"}));
    // The missing settings file logs an error of its own, so the check is limited to errors that
    // mention analytics.
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "analytics"))
        << "writing nothing is this game's choice, not a fault";
}

TEST(Services, ABadSettingsFileLeavesTheTokenEmptyAndTheRestWorking) {
    TempDir temp;
    auto folder = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(folder.folder);
    engine::LogCapture capture;
    auto services = Services::CreateLocal(*folder.folder, WithSettings(temp.Path() / "none.json"));

    EXPECT_TRUE(services->Settings().attributionAppToken.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, (temp.Path() / "none.json").string()));
    // The empty token is passed on as it is; refusing it is left to the attribution service, and
    // the caller needs no check first.
    services->Attribution().Start({services->Settings().attributionAppToken});
    EXPECT_FALSE(services->Attribution().IsRunning());
}

TEST(Services, PausingReachesTheHaptics) {
    services::ServiceCalls calls;
    Services services(RecordingParts(calls));
    // The cast has no runtime check and holds because RecordingParts supplies the recording
    // haptics.
    auto& haptics = static_cast<engine::platform::RecordingHaptics&>(services.GetHaptics());
    services.SetPaused(true);
    services.GetHaptics().Pulse(engine::platform::HapticKind::HeavyImpact);
    services.SetPaused(false);
    services.GetHaptics().Pulse(engine::platform::HapticKind::Success);
    // The pulse sent while paused is dropped, not queued for later: after resuming, just Success
    // is on record. The one stop comes from pausing, so resuming must not add another.
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    EXPECT_EQ(haptics.Pulses()[0].kind, engine::platform::HapticKind::Success);
    EXPECT_EQ(haptics.Stops(), 1);
}

TEST(Services, AMissingPartIsRefused) {
    services::ServiceCalls calls;
    Services::Parts parts = RecordingParts(calls);
    // The other parts stay in place, so the exception can come from the absent ads alone.
    parts.ads.reset();
    EXPECT_THROW(Services{std::move(parts)}, std::invalid_argument);
}

TEST(RecordingServices, KeepTheOrderOfCallsAcrossServices) {
    // One list is handed to all three recorders, which is what makes the order between different
    // services visible.
    services::ServiceCalls calls;
    services::RecordingAppEvents events(calls);
    services::RecordingGameAnalytics analytics(calls);
    services::RecordingAttribution attribution(calls);

    // Must come before Initialize. It holds the callback back until CompleteInitialization, so the
    // analytics call lands between "initialize" and "initialized", as it can when a real service
    // answers late.
    events.HoldInitialization();
    events.Initialize([&] { events.ActivateApp(); });
    analytics.Initialize();
    events.CompleteInitialization();
    events.LogAppEvent("Level Complete", std::nullopt, {{"Level", "level12"}});
    analytics.ProgressionEvent(services::ProgressionStatus::Complete, "world01", "level12", 40);
    services::AttributionConfig config{"hh4rc7b2n9qe"};
    config.allowSuppressLog = true;
    config.sendInBackground = true;
    attribution.Start(config);

    // Seven entries: the last two literals join into one string. Production and the info log level
    // are not set above, so they show the defaults of the config.
    EXPECT_EQ(calls, (services::ServiceCalls{
                         "app-events: initialize",
                         "game-analytics: initialize",
                         "app-events: initialized",
                         "app-events: activate app",
                         "app-events: event \"Level Complete\" Level=level12",
                         "game-analytics: progression complete world01 level12 score=40",
                         "attribution: start token=hh4rc7b2n9qe production suppress-log=yes "
                         "log-level=info background=on",
                     }));
    EXPECT_TRUE(attribution.IsRunning());
}

}  // namespace
