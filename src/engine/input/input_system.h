#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/input/gamepad_keys.h"
#include "engine/input/input_collector.h"
#include "engine/input/input_snapshot.h"
#include "engine/input/key_fingers.h"
#include "engine/input/scripted_input.h"
#include "engine/world/world_system.h"

union SDL_Event;

namespace engine {

class World;

/// Something that produces input events each frame besides the real devices: a scripted
/// timeline or the autoplay bot. It sends SDL events to the collector, so its touches go
/// through the same phase rules as a finger's.
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    /// Sends the events due at `now` (unscaled seconds since the first frame).
    virtual void Feed(double now, const InputSnapshot& last, InputCollector& collector,
                      glm::vec2 windowPoints) = 0;
};

/// The input stage of the frame: gathers the window's events, a scripted timeline and any
/// feeders into one snapshot that components read during the frame; the keys held then move
/// the keys' fingers (KeyFingers), so keys and a gamepad play through touches.
class InputSystem : public WorldSystem {
public:
    InputSystem();

    /// The drawable size in pixels and the window size in points (equal when headless).
    void SetScreen(glm::vec2 pixels, glm::vec2 windowPoints);
    glm::vec2 ScreenPixels() const { return m_Pixels; }
    /// An event from the window; the app forwards every SDL event here. A game controller's
    /// reach the collector as the keys they stand for (GamepadKeys).
    void HandleEvent(const SDL_Event& event);
    void SetScript(ScriptedInput script) { m_Script = std::move(script); }
    const ScriptedInput* Script() const { return m_Script ? &*m_Script : nullptr; }
    /// Not owned; fed in the order added.
    void AddFeeder(InputFeeder* feeder) { m_Feeders.push_back(feeder); }
    void RemoveFeeder(InputFeeder* feeder);
    InputCollector& Collector() { return m_Collector; }

    /// Who says whether a touch or press begins over the interface (the UI event system); not
    /// owned, null for none. Asked once for each touch and press, in the frame it begins.
    void SetInterfaceProbe(InterfaceProbe* probe) { m_Probe = probe; }
    InterfaceProbe* GetInterfaceProbe() const { return m_Probe; }

    /// This frame's input, all of it: what the interface reads.
    const InputSnapshot& Snapshot() const { return m_Snapshot; }
    /// This frame's input as the game reads it: without what belongs to the interface.
    const InputSnapshot& GameSnapshot() const { return m_GameSnapshot; }

    void BeginFrame(World& world) override;

private:
    InputCollector m_Collector;
    GamepadKeys m_Gamepad;
    KeyFingers m_KeyFingers;
    InputSnapshot m_Snapshot;
    InputSnapshot m_GameSnapshot;
    InterfaceProbe* m_Probe = nullptr;
    std::optional<ScriptedInput> m_Script;
    std::vector<InputFeeder*> m_Feeders;
    glm::vec2 m_Pixels{1080.0f, 1920.0f};
    glm::vec2 m_Points{1080.0f, 1920.0f};
};

/// This frame's input as the game's components read it: a touch or press that began on a live
/// interface element is not in it. An empty snapshot when the world has no input.
const InputSnapshot& Input(const World& world);
/// This frame's input, the interface's touches and presses included: what the interface reads.
const InputSnapshot& InterfaceInput(const World& world);

}  // namespace engine
