/*
 * Splits the motion over two hooks that write the same transform: the physics step advances z, and
 * the frame update sets x from the pointer. Each one starts from the current position, so neither
 * undoes the other. Both do nothing outside the race.
 */
#include "input/left_right_controls.h"

#include <fmt/format.h>

#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "input/race_gate.h"

namespace game {

void LeftRightControls::Describe(engine::TypeBuilder<LeftRightControls>& t) {
    t.Field("m_MoveSensitivity", &LeftRightControls::m_MoveSensitivity)
        .Field("m_Speed", &LeftRightControls::m_Speed)
        .Validate([](const LeftRightControls& c) {
            std::vector<std::string> problems;
            if (c.m_MoveSensitivity == 0.0f)
                problems.emplace_back(
                    "m_MoveSensitivity is 0: the pointer's travel is divided by it (pixels per "
                    "world unit)");
            return problems;
        });
}

void LeftRightControls::OnPhysicsStep() {
    if (!PlayerIsRacing()) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() +
                  glm::vec3(0.0f, 0.0f, 1.0f) * m_Speed * GetWorld().GetClock().DeltaTime());
}

void LeftRightControls::OnUpdate() {
    if (!PlayerIsRacing()) return;
    const engine::InputSnapshot& input = engine::Input(GetWorld());
    engine::Transform& t = GetTransform();
    if (input.GetMouseButtonDown(0)) {
        const glm::vec2 pointer = input.MousePosition();
        m_InitialTouchPosition = {pointer.x, pointer.y, 0.0f};
        m_InitialPosition = t.Position();
        // The press frame only stores the reference; steering starts with the next frame in which
        // the button is held.
        return;
    }
    if (!input.GetMouseButton(0)) return;
    // Guards the division below. The flag limits the error to one log entry, as this branch is
    // reached in every held frame.
    if (m_MoveSensitivity == 0.0f) {
        if (!m_ReportedZeroSensitivity)
            engine::Log::Error("LeftRightControls on '{}': m_MoveSensitivity is 0; no steering",
                               GetGameObject().Name());
        m_ReportedZeroSensitivity = true;
        return;
    }
    const glm::vec3 p = t.Position();
    // Measured from the press, not from the last frame, so rounding does not build up. With 100
    // pixels per unit, a press at pixel 300 and the object at x 2, a pointer at 450 gives 1.5 + 2
    // = 3.5.
    const float x = (input.MousePosition().x - m_InitialTouchPosition.x) / m_MoveSensitivity +
                    m_InitialPosition.x;
    t.SetPosition({x, p.y, p.z});
}

}  // namespace game
