#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// Drives its object's rigid body down the track (+z) by velocity, and sideways toward the
/// ground point under the finger, mapped one to one from where the runner was at the press;
/// the lateral target is clamped to a lane centred on x = 0 and approached at a limited speed.
/// The vertical velocity is held at 0 during the race; outside it the body stands still.
class LeftRightControlsWithVelocity : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LeftRightControlsWithVelocity";
    static void Describe(engine::TypeBuilder<LeftRightControlsWithVelocity>& t);

    /// World x under the pointer at the last press in the race.
    float m_InitialTouchPosition = 0.0f;
    /// The object's world x at that press.
    float m_InitialPlayerPosition = 0.0f;
    /// Sideways distance of one physics step at full lateral speed, world units.
    float m_VelocityDistance = 0.0f;
    /// true: the forward speed is m_PlatformLength / m_TimePerPlatform; false: m_Speed is given.
    bool m_UseTime = false;
    /// Seconds to run one platform (derived from m_Speed when m_UseTime is false).
    float m_TimePerPlatform = 0.0f;
    /// Length of one track platform, world units.
    float m_PlatformLength = 0.0f;
    /// Forward speed, world units per second (derived when m_UseTime is true).
    float m_Speed = 0.0f;
    /// Lateral speed, world units per second.
    float m_XSpeed = 0.0f;
    /// Half-width of the lane, world units: the steering target stays in [-m_BorderX, m_BorderX].
    float m_BorderX = 0.0f;

    /// Finds the body and derives the step distance and the speed.
    void OnStart() override;
    /// Records the reference at a press in the race.
    void OnUpdate() override;
    /// Steers in the race; stands still otherwise.
    void OnPhysicsStep() override;

private:
    void CalculateSpeed();
    /// World x where the ray through the pointer meets the ground plane y = 0; 0 when it misses
    /// it in front of the camera (or the scene has no camera).
    float MouseWorldPoint();
    void Move();

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool m_Reported = false;
};

}  // namespace game
