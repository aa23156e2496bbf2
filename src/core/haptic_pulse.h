#pragma once

#include "engine/platform/haptics.h"

namespace engine {
class World;
}

namespace game {

/// One haptic pulse through `world`'s services. The global switch (which the menu keeps in line
/// with the saved haptics choice) silences it; in a world without services it does nothing.
void HapticPulse(engine::World& world, engine::platform::HapticKind kind,
                 bool controllerRumble = false);

/// Turns haptic pulses on or off globally; nothing in a world without services.
void SetHapticsEnabled(engine::World& world, bool enabled);

}  // namespace game
