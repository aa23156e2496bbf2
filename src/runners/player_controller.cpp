/*
 * Answers the player's bounces with a pulse and a sound, and takes the runner over from physics
 * once the finish is decided. Both finish handlers set EndGame, stop the body and then start the
 * tweens through MoveToEnd; the end of that move calls ReadyToThrow or ReadyToCry for the closing
 * pose. The body has to be stopped first, or physics and the tweens would both be placing the
 * runner.
 */
#include "runners/player_controller.h"

#include "ball/basketball_collider.h"
#include "ball/end_trigger.h"
#include "core/haptic_pulse.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/present/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "runners/collider_hit_reaction.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

using engine::platform::HapticKind;

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
    t.Field("m_State", &PlayerController::m_State)
        .Method("ReadyToThrow", &PlayerController::ReadyToThrow)
        .Method("ReadyToCry", &PlayerController::ReadyToCry)
        .Validate([](const PlayerController& p) {
            std::vector<std::string> problems;
            const engine::GameObject& o = p.GetGameObject();
            if (!o.GetComponent<engine::Rigidbody>())
                problems.push_back("the player has no Rigidbody on its object");
            if (!o.GetComponent<ColliderHitReaction>())
                problems.push_back("the player has no ColliderHitReaction on its object");
            if (!o.GetComponentInChildren<BasketballCollider>(true))
                problems.push_back("the player carries no BasketballCollider below it");
            return problems;
        });
}

void PlayerController::OnEnable() {
    m_BasketballCollider = GetGameObject().GetComponentInChildren<BasketballCollider>();
    m_ColliderHitReaction = GetComponent<ColliderHitReaction>();
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get())
        hit->OnHit.Add(this, &PlayerController::ColliderHitReaction_OnHit);
    // These events belong to the EndTrigger class rather than to an object, so they can outlive
    // this component; OnDisable has to take both handlers off again.
    EndTrigger::OnPlayerWin.Add(this, &PlayerController::EndTrigger_OnPlayerWin);
    EndTrigger::OnPlayerLose.Add(this, &PlayerController::EndTrigger_OnPlayerLose);
}

void PlayerController::OnDisable() {
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get())
        hit->OnHit.Remove(this, &PlayerController::ColliderHitReaction_OnHit);
    EndTrigger::OnPlayerWin.Remove(this, &PlayerController::EndTrigger_OnPlayerWin);
    EndTrigger::OnPlayerLose.Remove(this, &PlayerController::EndTrigger_OnPlayerLose);
}

void PlayerController::OnStart() {
    m_Animator = GetGameObject().GetComponentInChildren<engine::Animator>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void PlayerController::ColliderHitReaction_OnHit() {
    // OnHit comes before the throw, which follows the body's up axis, so spin left from the
    // collision is cleared before it can turn the runner during the hop.
    if (engine::Rigidbody* body = m_Rigidbody.Get()) body->SetAngularVelocity(glm::vec3(0.0f));
    HapticPulse(GetWorld(), HapticKind::RigidImpact);
    PlaySound(GetWorld(), sounds::kBounce);
}

void PlayerController::StopBody() {
    engine::Rigidbody* body = m_Rigidbody.Get();
    // A missing body costs a warning and nothing more: the callers go on to MoveToEnd, and the
    // runner still reaches its mark.
    if (!body) {
        engine::Log::Warning("PlayerController on '{}': no Rigidbody to stop at the finish",
                             GetGameObject().Name());
        return;
    }
    body->SetCollisionDetection(engine::CollisionDetection::Discrete);
    // A kinematic body ignores forces and gravity, which leaves the runner's path to the finish
    // tweens.
    body->SetKinematic(true);
}

void PlayerController::OnDestroy() {
    m_EndMove.Kill();
}

void PlayerController::MoveToEnd(glm::vec3 endPos, float moveTime, glm::vec3 endAngles, bool won) {
    engine::TweenManager& tweens = GetWorld().GetTweens();
    // The mark's x and z are kept and its height raised: a mark at y 2 gives a target at y 3.5.
    const glm::vec3 target{endPos.x, endPos.y + kEndHeight, endPos.z};
    // A bare pointer keeps the callback in std::function's own room; OnDestroy ends the move.
    m_EndMove = tweens.Move(GetTransform(), target, moveTime);
    // The flag is captured by value because the callback runs long after this call has returned,
    // when the move completes.
    m_EndMove.SetEase(engine::Ease::InOutSine).OnComplete([this, won] {
        if (won)
            ReadyToThrow();
        else
            ReadyToCry();
    });
    // The turn shares the move's duration and ease, so the two finish together. It has no callback
    // into this component, so its handle is not kept.
    tweens.Rotate(GetTransform(), endAngles, moveTime).SetEase(engine::Ease::InOutSine);
}

void PlayerController::EndTrigger_OnPlayerWin(glm::vec3 endPos, float moveTime) {
    // Set before the move starts, since steering acts only while the state is Running and would
    // otherwise go on turning a runner that the tweens now carry.
    m_State = State::EndGame;
    StopBody();
    MoveToEnd(endPos, moveTime, {0.0f, 0.0f, 0.0f}, true);
    HapticPulse(GetWorld(), HapticKind::RigidImpact);
}

void PlayerController::EndTrigger_OnPlayerLose(glm::vec3 endPos, float moveTime) {
    m_State = State::EndGame;
    StopBody();
    MoveToEnd(endPos, moveTime, {0.0f, 180.0f, 0.0f}, false);
    // A win leaves the ball in hand for the throw; a loss lets go of it as the move begins.
    // Without a ball the rest of the losing finish still runs.
    if (BasketballCollider* ball = m_BasketballCollider.Get())
        ball->EnableRigid();
    else
        engine::Log::Warning("PlayerController on '{}': no carried ball to drop",
                             GetGameObject().Name());
    HapticPulse(GetWorld(), HapticKind::Failure);
}

void PlayerController::ReadyToThrow() {
    if (engine::Animator* animator = m_Animator.Get())
        animator->CrossFade("PlayerThrowIdle", kFinishFade);
}

void PlayerController::ReadyToCry() {
    if (engine::Animator* animator = m_Animator.Get()) animator->CrossFade("Cry", kFinishFade);
}

}  // namespace game
