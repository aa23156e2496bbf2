/*
 * Funnels window events, the script, the feeders and the keys' fingers into one collector, which
 * BeginFrame closes into two snapshots: the whole frame, and the part of it the game may see. The
 * free functions hand these out, or a shared empty snapshot when the world has no input system.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/world/world.h"

namespace engine {

InputSystem::InputSystem() {
    m_Feeders.reserve(4);
}

void InputSystem::SetScreen(glm::vec2 pixels, glm::vec2 windowPoints) {
    // A size with a zero or negative side is dropped and the previous one kept, so BeginFrame's
    // division by m_Points.x never meets zero.
    if (pixels.x > 0 && pixels.y > 0) m_Pixels = pixels;
    if (windowPoints.x > 0 && windowPoints.y > 0) m_Points = windowPoints;
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    if (m_Gamepad.Translate(event, [this](const SDL_Event& key) { m_Collector.HandleEvent(key); }))
        return;
    m_Collector.HandleEvent(event);
}

void InputSystem::RemoveFeeder(InputFeeder* feeder) {
    m_Feeders.erase(std::remove(m_Feeders.begin(), m_Feeders.end(), feeder), m_Feeders.end());
}

void InputSystem::BeginFrame(World& world) {
    // Real time, not the game's: a finger on a pause screen moves while the game stands still.
    const double now = world.GetClock().RealTime();
    if (m_Script) m_Script->Advance(now, m_Collector, m_Points);
    // Feeders see the previous frame's snapshot, as m_Snapshot is replaced only below.
    for (InputFeeder* feeder : m_Feeders)
        feeder->Feed(now, m_Snapshot, m_Collector, m_Points);
    // Comes after the script and the feeders, whose keys may move these fingers too, and before
    // EndFrame, which closes the frame.
    m_KeyFingers.Advance(now, m_Collector, m_Probe);
    m_Snapshot = m_Collector.EndFrame(m_Pixels, m_Pixels.x / m_Points.x, m_Probe);
    m_GameSnapshot = m_Snapshot.ForGame();
}

namespace {
const InputSnapshot kNoInput;
}  // namespace

const InputSnapshot& Input(const World& world) {
    const auto* system = world.GetService<InputSystem>();
    return system ? system->GameSnapshot() : kNoInput;
}

const InputSnapshot& InterfaceInput(const World& world) {
    const auto* system = world.GetService<InputSystem>();
    return system ? system->Snapshot() : kNoInput;
}

}  // namespace engine
