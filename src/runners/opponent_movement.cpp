#include "runners/opponent_movement.h"

#include <fmt/format.h>

#include "ball/basketball_collider.h"
#include "ball/end_trigger.h"
#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/present/animator.h"
#include "engine/scene/euler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tasks/task.h"
#include "engine/world/world.h"
#include "runners/collider_hit_reaction.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

void OpponentMovement::Describe(engine::TypeBuilder<OpponentMovement>& t) {
    t.Field("m_RotateSpeed", &OpponentMovement::m_RotateSpeed)
        .Field("m_ForwardJumpMaxAngle", &OpponentMovement::m_ForwardJumpMaxAngle)
        .Field("m_ForwardJumpMinAngle", &OpponentMovement::m_ForwardJumpMinAngle)
        .Method("HappyDance", &OpponentMovement::HappyDance)
        .Validate([](const OpponentMovement& o) {
            std::vector<std::string> problems;
            // Written as a negated comparison so that a NaN is reported as well as zero and
            // negative values.
            if (!(o.m_RotateSpeed > 0.0f))
                problems.push_back(fmt::format(
                    "m_RotateSpeed {} must be above 0: it is the length of one lean sweep in "
                    "seconds, and with none the sweeps would follow one another without end",
                    o.m_RotateSpeed));
            const engine::GameObject& g = o.GetGameObject();
            if (!g.GetComponent<engine::Rigidbody>())
                problems.push_back("the opponent has no Rigidbody on its object to lean");
            if (!g.GetComponent<ColliderHitReaction>())
                problems.push_back("the opponent has no ColliderHitReaction on its object");
            if (!g.GetComponentInChildren<BasketballCollider>(true))
                problems.push_back("the opponent carries no BasketballCollider below it");
            return problems;
        });
}

void OpponentMovement::OnEnable() {
    m_BasketballCollider = GetGameObject().GetComponentInChildren<BasketballCollider>();
    m_ColliderHitReaction = GetComponent<ColliderHitReaction>();
    EndTrigger::OnOpponentWin.Add(this, &OpponentMovement::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerWin.Add(this, &OpponentMovement::EndTrigger_OnPlayerWin);
}

// The finish events are static and outlive this component, so each Add in OnEnable needs its
// matching Remove here.
void OpponentMovement::OnDisable() {
    EndTrigger::OnOpponentWin.Remove(this, &OpponentMovement::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerWin.Remove(this, &OpponentMovement::EndTrigger_OnPlayerWin);
}

void OpponentMovement::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Animator = GetGameObject().GetComponentInChildren<engine::Animator>();
}

void OpponentMovement::OnUpdate() {
    // The flag is set before the task starts and is not cleared here, so a second chain can't
    // begin beside the first and fight it over the rotation.
    if (m_CoroutineStarted) return;
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    m_CoroutineStarted = true;
    StartTask(BarFill(RandomAngle()));
}

float OpponentMovement::RandomAngle() {
    return GetWorld().GetRandom().Range(m_ForwardJumpMinAngle, m_ForwardJumpMaxAngle);
}

engine::Task OpponentMovement::BarFill(float endValue) {
    // One task sweeps after sweep: starting the next from the end of the last would keep two
    // frames alive at once, and the race would allocate one for it.
    for (;; endValue = RandomAngle()) {
        float timeElapsed = 0.0f;
        // Read back in [0, 360): after a sweep to -10 the next one starts from 350 and turns the
        // long way round, through 180, not the 20 degrees back; the recorded races follow that
        // path.
        const float startValue = GetTransform().EulerAngles().x;
        const ColliderHitReaction* hit = m_ColliderHitReaction.Get();
        // Read once a sweep: clearing m_CanJump lets the sweep under way finish.
        const bool canJump = hit && hit->m_CanJump;

        while (canJump && timeElapsed < m_RotateSpeed) {
            const float v = startValue + (endValue - startValue) * (timeElapsed / m_RotateSpeed);
            timeElapsed += GetWorld().GetClock().DeltaTime();
            if (engine::Rigidbody* body = m_Rigidbody.Get())
                body->MoveRotation(engine::EulerToQuat({v, 0.0f, 0.0f}));
            co_await engine::NextFrame{};
        }
        if (!canJump) co_return;

        GetTransform().SetEulerAngles({endValue, 0.0f, 0.0f});
        if (!(m_RotateSpeed > 0.0f)) {
            // A sweep without duration would start the next one at once, forever, inside this
            // frame: take one sweep per frame instead.
            if (!m_WarnedSweepTime) {
                m_WarnedSweepTime = true;
                engine::Log::Error(
                    "OpponentMovement on '{}': m_RotateSpeed {} is not above 0; the "
                    "opponent leans once per frame",
                    GetGameObject().Name(), m_RotateSpeed);
            }
            co_await engine::NextFrame{};
        }
    }
}

// A kinematic body no longer answers to forces or gravity, so bounces can't move it and the finish
// tweens have the transform to themselves.
void OpponentMovement::Freeze() {
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->SetCollisionDetection(engine::CollisionDetection::Discrete);
        body->SetKinematic(true);
    }
}

void OpponentMovement::EndTrigger_OnPlayerWin(glm::vec3 /*arg1*/, float /*arg2*/) {
    // Ends both the race bounces and, from the next sweep on, the leaning.
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get()) hit->m_CanJump = false;
    Freeze();
}

void OpponentMovement::OnDestroy() {
    m_WinTurn.Kill();
}

void OpponentMovement::EndTrigger_OnOpponentWin(glm::vec3 endPos, float moveTime) {
    Freeze();
    // The race is lost from this moment, though the player still has to cross: say so.
    PlaySound(GetWorld(), sounds::kOpponentWins);
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get()) hit->m_CanJump = false;
    engine::TweenManager& tweens = GetWorld().GetTweens();
    tweens.Move(GetTransform(), {endPos.x, endPos.y + kEndHeight, endPos.z}, moveTime)
        .SetEase(engine::Ease::InOutSine);
    // A bare pointer keeps the callback in std::function's own room; OnDestroy ends the turn.
    m_WinTurn = tweens.Rotate(GetTransform(), {0.0f, 180.0f, 0.0f}, moveTime);
    m_WinTurn.SetEase(engine::Ease::InOutSine).OnComplete([this] { HappyDance(); });
    if (BasketballCollider* ball = m_BasketballCollider.Get())
        ball->EnableRigid();
    else
        engine::Log::Warning("OpponentMovement on '{}': no carried ball to drop",
                             GetGameObject().Name());
}

void OpponentMovement::HappyDance() {
    if (engine::Animator* animator = m_Animator.Get()) animator->CrossFade("Dance", kDanceFade);
    // Also registered by name in Describe, so it freezes the body itself instead of relying on the
    // win handler; freezing twice changes nothing.
    Freeze();
    GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
}

}  // namespace game
