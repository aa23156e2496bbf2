#pragma once

#include "engine/platform/haptics.h"

namespace engine::platform {

/// The browser's haptics backend: each pulse vibrates the phone for its kind's rumble length
/// through the Vibration API (where the browser has one; elsewhere only the log sees it), and
/// writes it to the engine log at debug level as the desktop's does.
class VibrationHaptics final : public Haptics {
protected:
    void Play(HapticKind kind, bool controllerRumble) override;
    void Stop() override;
};

}  // namespace engine::platform
