#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <utility>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/tween/tween_manager.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class BasketballCollider;
class ColliderHitReaction;

/// The player's runner. It holds the player's state, carries the character to its end mark when
/// the finish line decides the race, and gives a pulse on every bounce. Its presence is also what
/// tells a level scene from the start-up scene: the game manager asks for an interstitial before
/// a scene load only when a live one exists.
class PlayerController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static void Describe(engine::TypeBuilder<PlayerController>& t);

    /// The player's own state; the steering components act only while it is Running. The values
    /// are fixed because scene files carry them as numbers.
    enum class State { Idling = 0, Running = 1, EndGame = 2 };

    /// Height in world units above the end mark that the finish move ends at.
    static constexpr float kEndHeight = 1.5f;
    /// Seconds of the cross-fade into the pose after the finish move.
    static constexpr float kFinishFade = 0.25f;

    /// The carried ball, below this object; found when enabled.
    engine::Ref<BasketballCollider> m_BasketballCollider;
    /// The hit reaction on this object; found when enabled.
    engine::Ref<ColliderHitReaction> m_ColliderHitReaction;
    /// The character's animation controller, below this object; found before the first frame.
    engine::Ref<engine::Animator> m_Animator;
    /// The body on this object; found before the first frame.
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    /// Set by the level (a playable level starts the player Running); the finish sets EndGame.
    State m_State = State::Idling;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    /// Ends the move to the finish, whose completion calls back into this component.
    void OnDestroy() override;

    /// A bounce began: the spin stops and the phone gives a light pulse.
    void ColliderHitReaction_OnHit();
    /// The player crossed first: carried over `moveTime` s to 1.5 above `endPos`, facing +z.
    void EndTrigger_OnPlayerWin(glm::vec3 endPos, float moveTime);
    /// The player crossed second: carried to the end mark facing back, the ball dropped.
    void EndTrigger_OnPlayerLose(glm::vec3 endPos, float moveTime);
    /// End of the winning move: the pose that waits for the final throw.
    void ReadyToThrow();
    /// End of the losing move.
    void ReadyToCry();

private:
    void StopBody();
    void MoveToEnd(glm::vec3 endPos, float moveTime, glm::vec3 endAngles, bool won);

    engine::TweenHandle m_EndMove;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerController::State> {
    static constexpr std::pair<const char*, game::PlayerController::State> kValues[] = {
        {"Idling", game::PlayerController::State::Idling},
        {"Running", game::PlayerController::State::Running},
        {"EndGame", game::PlayerController::State::EndGame},
    };
    static const auto& Values() { return kValues; }
};
