#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// Drives its object down the track (+z) at a constant speed and moves it sideways by the
/// pointer's horizontal travel since the press, by moving the transform. The height is left to
/// physics, so a body on the same object keeps falling and bouncing. Acts only while the race is
/// on and the player runs. There is no lane border: the object follows the finger.
class LeftRightControls : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LeftRightControls";
    static void Describe(engine::TypeBuilder<LeftRightControls>& t);

    /// Pointer position in pixels (z 0) when the primary button last went down in the race.
    glm::vec3 m_InitialTouchPosition{0.0f};
    /// The object's world position at that press.
    glm::vec3 m_InitialPosition{0.0f};
    /// Pixels of pointer travel per world unit of sideways travel; must not be 0.
    float m_MoveSensitivity = 0.0f;
    /// Forward speed, world units per second.
    float m_Speed = 0.0f;

    /// Forward drive.
    void OnPhysicsStep() override;
    /// The press that sets the reference, then sideways steering while held.
    void OnUpdate() override;

private:
    bool m_ReportedZeroSensitivity = false;
};

}  // namespace game
