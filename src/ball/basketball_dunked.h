#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// A hoop's own ball, dropped through the hoop when it breaks: pushed straight down, it answers
/// its first collision with one bounce up and backward, then is an ordinary ball.
class BasketballDunked : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BasketballDunked";
    static void Describe(engine::TypeBuilder<BasketballDunked>& t);

    BasketballDunked() = default;
    /// A copy starts unarmed and without a body of its own looked up.
    BasketballDunked(const BasketballDunked& other)
        : engine::Component(other),
          m_JumpPower(other.m_JumpPower),
          m_InitialForce(other.m_InitialForce) {}

    /// Armed by Dunked(); cleared by the first collision after it.
    bool m_FirstHit = false;
    /// Up and backward push of the first bounce after the dunk (N, on y and on -z).
    float m_JumpPower = 0.0f;
    /// Downward push at the dunk (N).
    float m_InitialForce = 200.0f;

    /// Looks up the body on the same object.
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Arms the bounce and pushes the ball straight down.
    void Dunked();

    engine::Rigidbody* Body() const { return m_Rigidbody.Get(); }

private:
    engine::Ref<engine::Rigidbody> m_Rigidbody;
};

}  // namespace game
