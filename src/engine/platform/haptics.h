#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine::platform {

/// The kinds of haptic pulse the game gives.
enum class HapticKind { RigidImpact, HeavyImpact, Success, Warning, Failure };

/// "rigid impact", "heavy impact", "success", "warning", "failure".
std::string_view ToString(HapticKind kind);

/// How hard and how long a pulse of one kind rumbles a game controller.
struct RumbleShape {
    std::uint16_t lowFrequency;   ///< Strength of the low-frequency (heavy) motor, 0 to 65535.
    std::uint16_t highFrequency;  ///< Strength of the high-frequency (light) motor, 0 to 65535.
    std::uint32_t milliseconds;   ///< Length of the rumble, usually 30 to 300 ms.
};

/// The controller rumble of each kind: impacts are short, heavy ones stronger; the three
/// notifications are longer so they read as a message rather than a bump.
RumbleShape RumbleFor(HapticKind kind);

/// Haptic pulses with a global on/off switch. While the switch is off, or the game is paused,
/// pulses are dropped and nothing rumbles; turning either on again does not replay them.
/// Main thread only.
class Haptics {
public:
    virtual ~Haptics() = default;

    /// Gives one pulse of `kind` unless silenced. `controllerRumble` marks the pulses that also
    /// ask for a game-controller rumble on a phone (the vibration toggle's); a desktop backend
    /// may rumble a controller for every pulse.
    void Pulse(HapticKind kind, bool controllerRumble = false);
    /// The global switch; turning it off stops a rumble that is still running.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }
    /// The game going to the background (true) or back (false); pausing stops any rumble.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }

protected:
    /// A pulse that passed the switch.
    virtual void Play(HapticKind kind, bool controllerRumble) = 0;
    /// Stops whatever is still rumbling.
    virtual void Stop() = 0;

private:
    bool m_Enabled = true;
    bool m_Paused = false;
};

/// The platform's haptics: a game controller's rumble on the desktop (ControllerHaptics; without
/// `rumble`, for a run nobody plays by hand, pulses only reach the log), the phone's vibration in
/// a browser (VibrationHaptics).
std::unique_ptr<Haptics> CreateDeviceHaptics(bool rumble);

}  // namespace engine::platform
