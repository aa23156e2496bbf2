/*
 * Forwards haptic requests to the haptics of the world's services, looked up on each call, so no
 * state is kept here.
 */
#include "core/haptic_pulse.h"

#include "engine/log/log.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {

void HapticPulse(engine::World& world, engine::platform::HapticKind kind, bool controllerRumble) {
    if (auto* services = world.GetService<services::Services>()) {
        services->GetHaptics().Pulse(kind, controllerRumble);
    } else {
        engine::Log::Debug("haptics: no services installed; {} pulse dropped",
                           engine::platform::ToString(kind));
    }
}

void SetHapticsEnabled(engine::World& world, bool enabled) {
    // Without services the choice is dropped, not kept for services installed later.
    if (auto* services = world.GetService<services::Services>())
        services->GetHaptics().SetEnabled(enabled);
}

}  // namespace game
