/*
 * Builds a set of test services and lends it to a world for the lifetime of a WorldServices. The
 * parts move into a Services object that WorldServices owns, while the world is given a plain
 * pointer to it.
 */
#include "support/world_services.h"

#include "engine/world/world.h"
#include "services/ads_log.h"
#include "support/recording_haptics.h"

namespace testing_support {

services::Services::Parts RecordingParts(services::ServiceCalls& calls,
                                         const services::LocalAdOptions& ads) {
    services::Services::Parts parts;
    parts.haptics = std::make_unique<engine::platform::RecordingHaptics>();
    parts.appEvents = std::make_unique<services::RecordingAppEvents>(calls);
    parts.gameAnalytics = std::make_unique<services::RecordingGameAnalytics>(calls);
    parts.attribution = std::make_unique<services::RecordingAttribution>(calls);
    auto mediation = std::make_unique<services::LocalAdMediation>(ads);
    mediation->BeginInitialization(0.0);
    parts.ads = std::move(mediation);
    parts.adsLog = std::make_unique<services::AdsLog>();
    return parts;
}

WorldServices::WorldServices(engine::World& world, services::Services::Parts parts)
    : m_World(world), m_Services(std::make_unique<services::Services>(std::move(parts))) {
    m_World.SetService(m_Services.get());
}

WorldServices::~WorldServices() {
    // Clears the pointer only while it is still this object's, so services registered later on the
    // same world stay in place. This runs before m_Services is destroyed.
    if (m_World.GetService<services::Services>() == m_Services.get())
        m_World.SetService<services::Services>(nullptr);
}

}  // namespace testing_support
