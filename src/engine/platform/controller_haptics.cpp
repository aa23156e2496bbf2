/*
 * Turns haptic pulses into rumble on one SDL device at a time. Device events and pulses share
 * m_Joystick, which is non-null while a device is open, and change it through OpenFirstDevice and
 * CloseDevice. A pulse is logged first, then looks for a device if none is open, and is dropped if
 * there is still none.
 */
#include "engine/platform/controller_haptics.h"

#include "engine/log/log.h"

namespace engine::platform {

ControllerHaptics::ControllerHaptics(bool rumble) {
    if (!rumble) return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        // Pulses still reach the log; there is just nothing to rumble.
        Log::Warning("haptics: no game controller support: {}", SDL_GetError());
        return;
    }
    // Set only once SDL's start has succeeded, so the destructor never undoes a start that failed.
    m_SubsystemsUp = true;
    OpenFirstDevice();
}

ControllerHaptics::~ControllerHaptics() {
    // The device must be closed while SDL's joystick support is still up.
    CloseDevice();
    if (m_SubsystemsUp) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::OpenFirstDevice() {
    if (!m_SubsystemsUp || m_Joystick != nullptr) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i)) {
            m_Controller = SDL_GameControllerOpen(i);
            if (m_Controller != nullptr) m_Joystick = SDL_GameControllerGetJoystick(m_Controller);
        } else {
            m_Joystick = SDL_JoystickOpen(i);
        }
        if (m_Joystick != nullptr) {
            Log::Info("haptics: rumbling {}", SDL_JoystickName(m_Joystick) != nullptr
                                                  ? SDL_JoystickName(m_Joystick)
                                                  : "an unnamed controller");
            return;
        }
    }
}

void ControllerHaptics::CloseDevice() {
    if (m_Controller != nullptr) {
        // This also releases the joystick borrowed from the controller, so only a plain joystick
        // is closed directly.
        SDL_GameControllerClose(m_Controller);
    } else if (m_Joystick != nullptr) {
        SDL_JoystickClose(m_Joystick);
    }
    m_Controller = nullptr;
    m_Joystick = nullptr;
}

void ControllerHaptics::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED || event.type == SDL_CONTROLLERDEVICEADDED) {
        OpenFirstDevice();
    } else if (event.type == SDL_JOYDEVICEREMOVED || event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const SDL_JoystickID gone =
            event.type == SDL_JOYDEVICEREMOVED ? event.jdevice.which : event.cdevice.which;
        // Removal events carry an instance ID, not the index used for opening. One unplugged
        // controller can send both kinds of event; after the first, the ID no longer matches, so
        // the second does nothing.
        if (m_Joystick != nullptr && SDL_JoystickInstanceID(m_Joystick) == gone) {
            CloseDevice();
            OpenFirstDevice();
        }
    }
}

void ControllerHaptics::Play(HapticKind kind, bool controllerRumble) {
    Log::Debug("haptic pulse: {}{}", ToString(kind), controllerRumble ? " (controller)" : "");
    // Catches an unplugged device whose removal event did not reach HandleEvent.
    if (m_Joystick != nullptr && !SDL_JoystickGetAttached(m_Joystick)) CloseDevice();
    if (m_Joystick == nullptr) OpenFirstDevice();
    if (m_Joystick == nullptr) return;
    const RumbleShape shape = RumbleFor(kind);
    // SDL ends the rumble by itself after the length; a device without motors just says no.
    SDL_JoystickRumble(m_Joystick, shape.lowFrequency, shape.highFrequency, shape.milliseconds);
}

void ControllerHaptics::Stop() {
    // Zero strengths replace a rumble that is still running.
    if (m_Joystick != nullptr) SDL_JoystickRumble(m_Joystick, 0, 0, 0);
}

std::unique_ptr<Haptics> CreateDeviceHaptics(bool rumble) {
    return std::make_unique<ControllerHaptics>(rumble);
}

}  // namespace engine::platform
