/*
 * Turns the slide detector's running displacement into small turns of a rigid body. The start
 * event fixes a reference angle, and each slide event applies only the difference from the angle
 * already reached. The result waits as a pending rotation until the next physics step clears it,
 * and SetLean writes that same pending rotation so that slides and direct settings chain.
 */
#include "input/rotate_controller.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/euler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "input/slide_controller.h"

namespace game {

void RotateController::Describe(engine::TypeBuilder<RotateController>& t) {
    t.Field("m_InitialRotationX", &RotateController::m_InitialRotationX)
        .Field("m_CurrentRotationX", &RotateController::m_CurrentRotationX)
        .Validate([](const RotateController& r) {
            std::vector<std::string> problems;
            if (!r.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.emplace_back("needs a Rigidbody on the same object to lean");
            return problems;
        });
}

// The slide events are static and shared, so each Add needs its matching Remove in OnDisable, or a
// disabled component would keep leaning its body.
void RotateController::OnEnable() {
    SlideController::OnInitialValue.Add(this, &RotateController::SlideController_OnInitialValue);
    SlideController::OnSlide.Add(this, &RotateController::SlideController_OnSlide);
}

void RotateController::OnDisable() {
    SlideController::OnInitialValue.Remove(this, &RotateController::SlideController_OnInitialValue);
    SlideController::OnSlide.Remove(this, &RotateController::SlideController_OnSlide);
}

void RotateController::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void RotateController::OnPhysicsStep() {
    // Physics-step hooks run just before the world steps, which takes the waiting move.
    m_PendingRotation.reset();
}

void RotateController::SlideController_OnInitialValue() {
    m_InitialRotationX = GetTransform().EulerAngles().x;
    m_CurrentRotationX = m_InitialRotationX;
}

void RotateController::SlideController_OnSlide(glm::vec2 displacement) {
    const float target = m_InitialRotationX + displacement.x;
    // Displacements count from the start of the touch, so only the change is turned. From a start
    // of 10, displacements of 30 and then 45 give targets of 40 and 55, and turns of 30 and 15.
    const float delta = target - m_CurrentRotationX;
    m_CurrentRotationX = target;

    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) return;
    const glm::quat turn = engine::EulerToQuat({delta, 0.0f, 0.0f});
    const glm::quat from = m_PendingRotation ? *m_PendingRotation : body->Rotation();
    // A resting finger turns by zero yet still stops the spin and re-issues the move, so
    // nothing else drifts the lean while the finger holds it.
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    // Multiplying on the right turns about the body's own x axis, not the world's.
    m_PendingRotation = from * turn;
    body->MoveRotation(*m_PendingRotation);
}

float RotateController::ForwardLean(const engine::Transform& runner) {
    const glm::vec3 up = runner.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // Upright gives atan2(0, 1) = 0 and lying flat toward +z gives atan2(1, 0) = 90. Using both
    // parts keeps leans past 90 distinct.
    return glm::degrees(std::atan2(up.z, up.y));
}

void RotateController::SetLean(float degrees) {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) return;
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    // An absolute rotation: it replaces any waiting turn and sets the y and z angles to 0.
    m_PendingRotation = engine::EulerToQuat({degrees, 0.0f, 0.0f});
    body->MoveRotation(*m_PendingRotation);
}

}  // namespace game
