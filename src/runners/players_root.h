#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace game {

class BasketballCollider;
class ColliderHitReaction;
class PlayerController;

/// On the root of either runner: plays the jump on every bounce, hides the carried ball when it
/// is dunked and hands it back a second later. On the player's runner a dunk also shakes the
/// camera and gives a heavy pulse.
class PlayersRoot : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayersRoot";
    static void Describe(engine::TypeBuilder<PlayersRoot>& t);

    /// Seconds from a dunk to the new ball.
    static constexpr float kNewBallDelay = 1.0f;
    /// Seconds of the cross-fade back to carrying the ball.
    static constexpr float kNewBallFade = 0.25f;

    /// The first hit reaction on this object or below; found when enabled.
    engine::Ref<ColliderHitReaction> m_ColliderHitReaction;
    /// The PlayerController on this object, or none: its presence marks the player's runner.
    /// Found before the first frame.
    engine::Ref<PlayerController> m_PlayerController;
    /// The character's animation controller, below this object; found before the first frame.
    engine::Ref<engine::Animator> m_Animator;
    /// The carried ball, below this object; found again whenever the component is enabled.
    engine::Ref<BasketballCollider> m_Basketball;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    /// The carried ball passed a hoop; the point is not used.
    void BasketballCollider_OnDunk(glm::vec3 point);
    /// A bounce began: the jump plays at once.
    void ColliderHitReaction_OnHit();
    /// Runs one second after a dunk (a delayed call by name): the runner carries a ball again.
    void GetNewBall();
};

}  // namespace game
