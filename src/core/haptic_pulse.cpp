#include "core/haptic_pulse.h"

#include "engine/log/log.h"
#include "services/services.h"

namespace game {

void HapticPulse(engine::platform::HapticKind kind, bool controllerRumble) {
    if (auto* services = services::Services::Current()) {
        services->GetHaptics().Pulse(kind, controllerRumble);
    } else {
        engine::Log::Debug("haptics: no services installed; {} pulse dropped",
                           engine::platform::ToString(kind));
    }
}

void SetHapticsEnabled(bool enabled) {
    if (auto* services = services::Services::Current()) services->GetHaptics().SetEnabled(enabled);
}

}  // namespace game
