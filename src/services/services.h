#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/write_permit.h"
#include "services/ad_mediation_service.h"
#include "services/ads_log.h"
#include "services/app_events_service.h"
#include "services/attribution_service.h"
#include "services/game_analytics_service.h"
#include "services/game_settings.h"
#include "services/local_ad_mediation.h"

namespace services {

/// How the app wants its local services.
struct ServicesOptions {
    LocalAdOptions ads;  ///< The ad stand-in's presentation, delay and cap.
    std::filesystem::path
        settingsPath;  ///< The settings file (the content's assets/settings.json).
    /// Whether haptic pulses rumble a game controller; off, they are only logged.
    bool controllerRumble = true;
};

/// The outside services and platform pieces the game talks to, one of each, made once per run
/// (never per scene). The app hands them to the world it builds
/// (`World::SetService<Services>`), and the game's components reach them through their world
/// (`GetWorld().GetService<Services>()`, null in a world without them). Tests build one from
/// fakes with the constructor and hand it to their own world.
class Services {
public:
    /// One of each; none may be null except the audio.
    struct Parts {
        std::unique_ptr<engine::platform::Haptics> haptics;
        std::unique_ptr<AppEventsService> appEvents;
        std::unique_ptr<GameAnalyticsService> gameAnalytics;
        std::unique_ptr<AttributionService> attribution;
        std::unique_ptr<AdMediationService> ads;
        std::unique_ptr<AdsLog> adsLog;
        /// The run's sound; when not given, a silent one with no sounds (tests need none).
        std::unique_ptr<engine::audio::Audio> audio;
        GameSettings settings;  ///< attributionAppToken empty when the settings file is bad.
        /// The per-user data folder (the save file lives here); empty: nothing is kept on disk.
        std::filesystem::path dataFolder;
        /// The system calls Writer() makes; null: the plain ones. Must outlive the services.
        engine::platform::FileOps* fileOps = nullptr;
    };

    /// The services on this machine: controller haptics, JSON-lines analytics in the data
    /// folder's analytics/, the local attribution and ad stand-ins, logs/ads.log. Reads the
    /// settings file (a bad one is an error in the log; the game still runs, attribution off)
    /// and starts the ads' initialisation at `unscaledSeconds`. A folder this run may not write
    /// (DataFolder::Refusal) is refused in Permit().
    static std::unique_ptr<Services> CreateLocal(const engine::platform::DataFolder& folder,
                                                 const ServicesOptions& options,
                                                 double unscaledSeconds = 0.0);

    explicit Services(Parts parts);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Unique among every Services of the process, so that something kept for one run is never
    /// taken for the next run's services made at the same address.
    std::uint64_t Id() const { return m_Id; }

    engine::platform::Haptics& GetHaptics() { return *m_Parts.haptics; }
    AppEventsService& AppEvents() { return *m_Parts.appEvents; }
    GameAnalyticsService& GameAnalytics() { return *m_Parts.gameAnalytics; }
    AttributionService& Attribution() { return *m_Parts.attribution; }
    AdMediationService& Ads() { return *m_Parts.ads; }
    AdsLog& GetAdsLog() { return *m_Parts.adsLog; }
    engine::audio::Audio& GetAudio() { return *m_Parts.audio; }
    const GameSettings& Settings() const { return m_Parts.settings; }
    /// The per-user data folder; empty when this run keeps nothing on disk.
    const std::filesystem::path& DataFolderPath() const { return m_Parts.dataFolder; }
    /// What this run may write into the data folder; every store of a file there asks it first.
    engine::platform::WritePermit& Permit() { return m_Permit; }
    /// Writes the data folder's files off the main thread; flushed by SetPaused(true) and when
    /// the services are destroyed.
    engine::platform::BackgroundWriter& Writer() { return m_Writer; }
    /// The ad stand-in, for the presentation code that draws and closes its overlay; null when
    /// another ad service is in place.
    LocalAdMediation* LocalAds() { return dynamic_cast<LocalAdMediation*>(m_Parts.ads.get()); }

    /// Once a frame, with the unscaled time since launch in seconds.
    void Update(double unscaledSeconds);
    /// The game going to the background (true) or back (false): haptics and sound pause, and
    /// going to the background waits for the files being written: the system may end a game in
    /// the background at any time.
    void SetPaused(bool paused);

private:
    Parts m_Parts;
    std::uint64_t m_Id;
    engine::platform::WritePermit m_Permit;
    engine::platform::BackgroundWriter m_Writer;
};

}  // namespace services
