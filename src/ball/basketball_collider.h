#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class BasketballHoop;

/// The ball a runner carries. While carried it is a trigger on a kinematic body without gravity,
/// so it rides along with the runner and slips through hoops instead of bouncing off them; a hoop
/// it meets breaks. At the finish it can be dropped as a free, solid ball.
class BasketballCollider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BasketballCollider";
    static void Describe(engine::TypeBuilder<BasketballCollider>& t);

    BasketballCollider() = default;
    /// A copy (a runner made from a prefab) starts with no handlers and no look-ups of its own.
    BasketballCollider(const BasketballCollider& other) : engine::Component(other) {}

    /// The ball passed through a hoop; the argument is the dunk point in world space. Raised
    /// before the hoop breaks, so a handler may hide the ball without saving the hoop.
    engine::Event<glm::vec3> OnDunk;

    /// Drops the ball: it leaves its runner (keeping its world pose), turns solid, falls under
    /// gravity, and gets a push down and backward with a spin.
    void EnableRigid();

    /// Looks up the ball's own body and collider.
    void OnStart() override;
    /// A collider entered the ball's trigger volume: a "Hoop"-tagged one is dunked through.
    void OnTriggerEnter(engine::Component& otherCollider) override;

    engine::Rigidbody* Body() const { return m_Rigidbody.Get(); }
    engine::Collider* Shape() const { return m_Collider.Get(); }

private:
    void Dunk(BasketballHoop& hoop, glm::vec3 point);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
};

}  // namespace game
