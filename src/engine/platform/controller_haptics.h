#pragma once

#include <SDL.h>

#include "engine/platform/haptics.h"

namespace engine::platform {

/// The desktop haptics backend: writes every pulse to the engine log at debug level and, when a
/// game controller (or any joystick with motors) is connected, rumbles it with the kind's shape.
/// Controllers plugged in later are picked up by HandleEvent or, failing that, at the next pulse.
/// Owns the SDL joystick and game-controller subsystems for as long as it lives.
class ControllerHaptics final : public Haptics {
public:
    /// Without `rumble` (a run nobody plays by hand, like a headless one) pulses only reach the
    /// log and SDL's controller support is never started.
    explicit ControllerHaptics(bool rumble = true);
    ~ControllerHaptics() override;
    ControllerHaptics(const ControllerHaptics&) = delete;
    ControllerHaptics& operator=(const ControllerHaptics&) = delete;

    /// Feed SDL's device added and removed events here so a controller is opened or let go at
    /// once; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    /// True when a device is open for rumbling.
    bool HasDevice() const { return m_Joystick != nullptr; }

protected:
    void Play(HapticKind kind, bool controllerRumble) override;
    void Stop() override;

private:
    void OpenFirstDevice();
    void CloseDevice();

    bool m_SubsystemsUp = false;
    SDL_GameController* m_Controller = nullptr;  // set when the device is a known controller
    SDL_Joystick* m_Joystick = nullptr;          // the device, owned by m_Controller if set
};

}  // namespace engine::platform
