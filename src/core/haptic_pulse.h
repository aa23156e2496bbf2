#pragma once

#include "engine/platform/haptics.h"

namespace game {

/// One haptic pulse through the installed services. The global switch (which the menu keeps in
/// line with the saved haptics choice) silences it; with no services installed it does nothing.
void HapticPulse(engine::platform::HapticKind kind, bool controllerRumble = false);

/// Turns haptic pulses on or off globally; nothing without services.
void SetHapticsEnabled(bool enabled);

}  // namespace game
