#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

/// Leans its own body about the body's local x axis by the finger's horizontal travel since the
/// touch began, as the slide detector reports it: a slide to the right leans forward.
class RotateController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RotateController";
    static void Describe(engine::TypeBuilder<RotateController>& t);

    RotateController() = default;
    /// A copy starts unsubscribed, with no body and no pending turn.
    RotateController(const RotateController& other)
        : engine::Component(other),
          m_InitialRotationX(other.m_InitialRotationX),
          m_CurrentRotationX(other.m_CurrentRotationX) {}

    /// The object's x Euler angle (degrees, 0 to 360) when the current touch began.
    float m_InitialRotationX = 0.0f;
    /// m_InitialRotationX plus the last displacement's x: the angle already applied (degrees).
    float m_CurrentRotationX = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    /// Looks up the body on the same object.
    void OnStart() override;
    /// The turn asked for in earlier frames is handed to the body in this step.
    void OnPhysicsStep() override;

    engine::Rigidbody* Body() const { return m_Rigidbody.Get(); }

    /// The runner's forward lean in degrees: the angle of its up axis from world up toward +z,
    /// in (-180, 180]; past 90 the runner is beyond lying flat.
    static float ForwardLean(const engine::Transform& runner);

    /// Sets the body's lean to `degrees` about its x axis, as a turn waiting for the next
    /// physics step like the finger's own, so a slide in the same frame builds on it. The finger
    /// keeps leaning from there: a slide further on turns by its own travel only.
    void SetLean(float degrees);

private:
    void SlideController_OnInitialValue();
    void SlideController_OnSlide(glm::vec2 displacement);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    // A rotation move waits for the next physics step, and the body reports its old rotation until
    // then. Frames can outpace steps, so turns asked for before that step build on the one already
    // waiting instead of replacing it.
    std::optional<glm::quat> m_PendingRotation;
};

}  // namespace game
