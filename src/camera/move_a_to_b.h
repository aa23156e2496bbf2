#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

/// Carries its object in a straight line toward a target, by its rigid body's velocity or by
/// moving the transform, at a given speed or in a given time, and stops on arrival. The
/// direction is fixed before the first frame; it never restarts by itself.
class MoveAtoB : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MoveAtoB";
    static void Describe(engine::TypeBuilder<MoveAtoB>& t);

    /// Closest approach, world units, at which the rigid-body mode counts as arrived.
    static constexpr float kArrivalDistance = 0.01f;

    /// Distance of one physics step at full speed, world units.
    float m_VelocityDistance = 0.0f;
    /// Unit direction from the start to the target; zero when they coincide.
    glm::vec3 m_Velocity{0.0f};
    /// true: the speed is derived from m_MoveTime; false: m_Speed is given.
    bool m_UseTime = false;
    /// Seconds for the whole trip (derived when m_UseTime is false).
    float m_MoveTime = 0.0f;
    /// Where to go; read before the first frame and on every physics step.
    engine::Ref<engine::Transform> m_MoveTarget;
    /// World units per second; lowered for the last step in the rigid-body mode.
    float m_Speed = 0.0f;
    /// Move while true; cleared on arrival.
    bool m_StartMoving = false;
    /// true: move by the rigid body's velocity; false: move the transform.
    bool m_UseRigidbody = true;

    /// Finds the body, fixes the direction and derives the speed or the time.
    void OnStart() override;
    /// One step of the trip.
    void OnPhysicsStep() override;

private:
    void SetVelocity();
    void StepRigidbody();
    void StepTransform();
    void ReportOnce(std::string_view problem);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool m_Reported = false;
};

}  // namespace game
