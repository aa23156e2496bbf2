/*
 * Builds the run's set of services and drives it each frame. CreateLocal fills a Parts with local
 * implementations, and the constructor takes ownership, checks them and sets up the background
 * writer. From then on Update advances the ads and reports failed writes, while SetPaused passes
 * the pause to haptics and audio and flushes pending writes.
 */
#include "services/services.h"

#include <atomic>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/platform/haptics.h"
#include "services/local_analytics.h"

namespace services {
namespace {

// Incremented before use, so the first Services gets id 1; atomic, so two built on different
// threads still get different ids.
std::atomic<std::uint64_t> g_LastId{0};

}  // namespace

std::unique_ptr<Services> Services::CreateLocal(const engine::platform::DataFolder& folder,
                                                const ServicesOptions& options,
                                                double unscaledSeconds) {
    // The analytics files belong to the game that holds the folder: a second game appending its
    // own run's events would mix two players' sessions into one.
    const std::filesystem::path analytics =
        folder.Refusal() == engine::platform::WritePermit::FolderRefusal::None
            ? folder.AnalyticsFolder()
            : std::filesystem::path();
    Parts parts;
    // Set even when the folder is refused; the permit, not an empty path, then tells stores they
    // may not write.
    parts.dataFolder = folder.Root();
    parts.haptics = engine::platform::CreateDeviceHaptics(options.controllerRumble);
    parts.appEvents = std::make_unique<LocalAppEvents>(analytics);
    parts.gameAnalytics = std::make_unique<LocalGameAnalytics>(analytics);
    parts.attribution = std::make_unique<LocalAttribution>();
    auto ads = std::make_unique<LocalAdMediation>(options.ads);
    // Must come before the move below, which leaves this pointer null.
    ads->BeginInitialization(unscaledSeconds);
    parts.ads = std::move(ads);
    parts.adsLog = std::make_unique<AdsLog>(folder.LogsFolder());
    parts.audio = std::make_unique<engine::audio::Audio>();
    const std::filesystem::path& settings = options.settingsPath;
    // On failure parts.settings keeps its defaults and creation carries on.
    if (auto loaded = LoadGameSettings(settings)) {
        parts.settings = std::move(*loaded);
    } else {
        engine::Log::Error("attribution will stay off: no usable app token in {}",
                           settings.string());
    }
    auto services = std::make_unique<Services>(std::move(parts));
    services->Permit().RefuseFolder(folder.Refusal(), folder.Problem());
    return services;
}

// m_Parts is declared before m_Writer and so is initialised first, which lets the writer's
// initialiser read fileOps from it.
Services::Services(Parts parts)
    : m_Parts(std::move(parts)),
      m_Id(++g_LastId),
      m_Writer(m_Parts.fileOps ? *m_Parts.fileOps : engine::platform::FileOps::System()) {
    if (!m_Parts.haptics || !m_Parts.appEvents || !m_Parts.gameAnalytics || !m_Parts.attribution ||
        !m_Parts.ads || !m_Parts.adsLog) {
        // A programming error in the app or a test, not bad input: fail loudly at once.
        throw std::invalid_argument("Services: every part must be given");
    }
    if (!m_Parts.audio) m_Parts.audio = std::make_unique<engine::audio::Audio>();
}

void Services::Update(double unscaledSeconds) {
    m_Parts.ads->Update(unscaledSeconds);
    m_Writer.ReportFailures();
}

void Services::SetPaused(bool paused) {
    m_Parts.haptics->SetPaused(paused);
    m_Parts.audio->SetPaused(paused);
    if (paused) m_Writer.Flush();
}

}  // namespace services
