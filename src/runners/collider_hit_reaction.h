#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// How every runner moves: each collision that begins stops the body and throws it again along
/// its own up axis, with a forward bonus along +z once the race is on. The runner's lean about
/// its local x axis therefore decides how far a bounce carries it.
class ColliderHitReaction : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ColliderHitReaction";
    static void Describe(engine::TypeBuilder<ColliderHitReaction>& t);

    ColliderHitReaction() = default;
    /// Copies the designer values; the copy starts with no subscribers and no body.
    ColliderHitReaction(const ColliderHitReaction& other);

    /// The body on this object; found before the first frame.
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    /// Raised at the start of every bounce, before the throw is applied.
    engine::Event<> OnHit;
    /// Whether the runner bounces during the race; the opponent's finish clears it.
    bool m_CanJump = true;
    /// Throw strength in newtons during the race (every state but PreStart).
    float m_BaseJumpPower = 0.0f;
    /// Throw strength in newtons before the race, bouncing in place.
    float m_PreJumpPower = 0.0f;
    /// Factor on a throw's backward (-z) part, so a runner leaning back barely loses ground.
    float m_BehindJumpAllowanceRatio = 0.2f;
    /// Forward bonus along +z as a fraction of the throw strength, during the race only.
    float m_ForwardIncentive = 0.5f;

    void OnStart() override;
    /// Bounces off the first contact point when the game state allows it.
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void JumpReaction(glm::vec3 collisionPoint);
    glm::vec3 GetOnLocalSpace(glm::vec3 globalPoint) const;
    glm::vec3 GetOnWorldSpace(glm::vec3 localPoint) const;

    bool m_WarnedNoBody = false;
};

}  // namespace game
