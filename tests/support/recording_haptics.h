#pragma once

#include <vector>

#include "engine/platform/haptics.h"

namespace engine::platform {

/// A haptics backend for tests: keeps every pulse that passed the switch, in order, and counts
/// the stops.
class RecordingHaptics final : public Haptics {
public:
    struct Felt {
        HapticKind kind;
        bool controllerRumble;
        bool operator==(const Felt&) const = default;
    };

    const std::vector<Felt>& Pulses() const { return m_Pulses; }
    int Stops() const { return m_Stops; }
    void Clear() {
        m_Pulses.clear();
        m_Stops = 0;
    }

protected:
    void Play(HapticKind kind, bool controllerRumble) override {
        m_Pulses.push_back({kind, controllerRumble});
    }
    void Stop() override { ++m_Stops; }

private:
    std::vector<Felt> m_Pulses;
    int m_Stops = 0;
};

}  // namespace engine::platform
