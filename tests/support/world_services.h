#pragma once

#include <memory>

#include "services/local_ad_mediation.h"
#include "services/services.h"
#include "support/recording_services.h"

namespace engine {
class World;
}

namespace testing_support {

/// One of each part, recording where it can: haptics that keep their pulses, app events,
/// analytics and attribution that write to `calls`, the ad stand-in with `ads` (initialisation
/// begun at 0 s), and an ads log that keeps its lines in memory. No data folder, no sound.
services::Services::Parts RecordingParts(services::ServiceCalls& calls,
                                         const services::LocalAdOptions& ads = {});

/// A test's services, handed to its world as the app hands the real ones to its own: the
/// world's components reach them for as long as this lives, and not after. Declare it after
/// whatever the parts write to.
class WorldServices {
public:
    WorldServices(engine::World& world, services::Services::Parts parts);
    ~WorldServices();
    WorldServices(const WorldServices&) = delete;
    WorldServices& operator=(const WorldServices&) = delete;

    services::Services& operator*() const { return *m_Services; }
    services::Services* operator->() const { return m_Services.get(); }

private:
    engine::World& m_World;
    std::unique_ptr<services::Services> m_Services;
};

}  // namespace testing_support
