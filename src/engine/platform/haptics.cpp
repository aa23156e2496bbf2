/*
 * Maps each kind of pulse to a name and a rumble shape, and gates pulses before they reach the
 * backend's Play. A pulse passes only while enabled and not paused. Stop is called just on the
 * change into either silent state, so repeating a setter with the same value does not call it
 * again.
 */
#include "engine/platform/haptics.h"

namespace engine::platform {

std::string_view ToString(HapticKind kind) {
    switch (kind) {
        case HapticKind::RigidImpact:
            return "rigid impact";
        case HapticKind::HeavyImpact:
            return "heavy impact";
        case HapticKind::Success:
            return "success";
        case HapticKind::Warning:
            return "warning";
        case HapticKind::Failure:
            return "failure";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

RumbleShape RumbleFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::RigidImpact:
            return {0x3000, 0x9000, 40};
        case HapticKind::HeavyImpact:
            return {0xE000, 0xA000, 110};
        case HapticKind::Success:
            return {0x2000, 0xB000, 160};
        case HapticKind::Warning:
            return {0x8000, 0x6000, 200};
        case HapticKind::Failure:
            return {0xFFFF, 0x4000, 300};
    }
    return {0, 0, 0};
}

void Haptics::Pulse(HapticKind kind, bool controllerRumble) {
    if (!m_Enabled || m_Paused) return;
    Play(kind, controllerRumble);
}

void Haptics::SetEnabled(bool enabled) {
    if (m_Enabled && !enabled) Stop();
    m_Enabled = enabled;
}

void Haptics::SetPaused(bool paused) {
    if (!m_Paused && paused) Stop();
    m_Paused = paused;
}

}  // namespace engine::platform
