/*
 * Turns each haptic pulse into a browser vibration lasting its kind's rumble length.
 */
#include "engine/platform/vibration_haptics.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/platform/browser_page.h"

namespace engine::platform {

void VibrationHaptics::Play(HapticKind kind, bool controllerRumble) {
    Log::Debug("haptic pulse: {}{}", ToString(kind), controllerRumble ? " (controller)" : "");
    browser_page::Vibrate(static_cast<int>(RumbleFor(kind).milliseconds));
}

void VibrationHaptics::Stop() {
    // A length of zero ends a vibration that is still running.
    browser_page::Vibrate(0);
}

// The argument has no effect here.
std::unique_ptr<Haptics> CreateDeviceHaptics(bool) {
    return std::make_unique<VibrationHaptics>();
}

}  // namespace engine::platform
