#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"

namespace engine {
class Animator;
class Rigidbody;
class Task;
}  // namespace engine

namespace game {

class BasketballCollider;
class ColliderHitReaction;

/// The computer-controlled runner. Once the race is on it keeps leaning its body toward random
/// forward angles, one timed sweep after another, for as long as its hit reaction lets it jump;
/// its bounces then carry it along the lean. It also answers the finish: frozen when the player
/// wins, carried to its end mark to dance when it wins itself. The game manager keeps a
/// reference to it for the finish line and the progression bar.
class OpponentMovement : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "OpponentMovement";
    static void Describe(engine::TypeBuilder<OpponentMovement>& t);

    /// Height in world units above the end mark that the winning move ends at.
    static constexpr float kEndHeight = 1.5f;
    /// Seconds of the cross-fade into the dance.
    static constexpr float kDanceFade = 0.25f;

    /// The body on this object; found before the first frame.
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    /// The character's animation controller, below this object; found before the first frame.
    engine::Ref<engine::Animator> m_Animator;
    /// The hit reaction on this object; found when enabled.
    engine::Ref<ColliderHitReaction> m_ColliderHitReaction;
    /// The carried ball, below this object; found when enabled.
    engine::Ref<BasketballCollider> m_BasketballCollider;
    /// Whether the lean routine has been started; it starts once per level.
    bool m_CoroutineStarted = false;
    /// Seconds of one lean sweep (> 0).
    float m_RotateSpeed = 0.0f;
    /// Upper bound of a random lean, degrees about the local x axis (positive leans forward).
    float m_ForwardJumpMaxAngle = 0.0f;
    /// Lower bound of a random lean, degrees.
    float m_ForwardJumpMinAngle = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    /// Starts the lean routine on the first frame of the race.
    void OnUpdate() override;
    /// Ends the winning turn, whose completion calls back into this component.
    void OnDestroy() override;

    /// The player won: the opponent freezes where it is. Both arguments are unused.
    void EndTrigger_OnPlayerWin(glm::vec3 arg1, float arg2);
    /// The opponent won: carried over `moveTime` s to 1.5 above `endPos`, turned to face back
    /// along the track, the ball dropped.
    void EndTrigger_OnOpponentWin(glm::vec3 endPos, float moveTime);
    /// End of the winning turn: the dance, and the final orientation set exactly.
    void HappyDance();

private:
    /// Lean sweeps, the first toward `endValue` degrees, each next toward a random angle, while
    /// jumping is allowed.
    engine::Task BarFill(float endValue);
    float RandomAngle();
    void Freeze();

    bool m_WarnedSweepTime = false;
    engine::TweenHandle m_WinTurn;
};

}  // namespace game
