/*
 * Keeps a runner's animation and carried ball in step with its bounces and dunks. A bounce plays
 * the jump; a dunk hides the ball, adds camera, pulse and sound effects on the player's runner,
 * and schedules GetNewBall to show the ball again. The references found in OnEnable serve the
 * event handlers, the unsubscribing in OnDisable and the ball's return.
 */
#include "runners/players_root.h"

#include "ball/basketball_collider.h"
#include "camera/follow_player.h"
#include "core/game_session.h"
#include "core/haptic_pulse.h"
#include "engine/log/log.h"
#include "engine/present/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "runners/collider_hit_reaction.h"
#include "runners/player_controller.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {
namespace {

// The camera shake of a dunk: short, half a unit per axis, fading out.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

}  // namespace

void PlayersRoot::Describe(engine::TypeBuilder<PlayersRoot>& t) {
    // GetNewBall is registered under the same string that the dunk handler passes to Invoke, so
    // the two have to be renamed together.
    t.Method("GetNewBall", &PlayersRoot::GetNewBall).Validate([](const PlayersRoot& r) {
        std::vector<std::string> problems;
        const engine::GameObject& o = r.GetGameObject();
        if (!o.GetComponentInChildren<BasketballCollider>(true))
            problems.push_back("the runner carries no BasketballCollider below it");
        if (!o.GetComponentInChildren<ColliderHitReaction>(true))
            problems.push_back("the runner has no ColliderHitReaction, so it never jumps");
        return problems;
    });
}

void PlayersRoot::OnEnable() {
    m_ColliderHitReaction = GetGameObject().GetComponentInChildren<ColliderHitReaction>();
    m_Basketball = GetGameObject().GetComponentInChildren<BasketballCollider>();
    if (BasketballCollider* ball = m_Basketball.Get())
        ball->OnDunk.Add(this, &PlayersRoot::BasketballCollider_OnDunk);
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get())
        hit->OnHit.Add(this, &PlayersRoot::ColliderHitReaction_OnHit);
}

void PlayersRoot::OnDisable() {
    // The stored references are used rather than a new search, so the handlers come off the same
    // objects that OnEnable added them to.
    if (BasketballCollider* ball = m_Basketball.Get())
        ball->OnDunk.Remove(this, &PlayersRoot::BasketballCollider_OnDunk);
    if (ColliderHitReaction* hit = m_ColliderHitReaction.Get())
        hit->OnHit.Remove(this, &PlayersRoot::ColliderHitReaction_OnHit);
}

void PlayersRoot::OnStart() {
    m_Animator = GetGameObject().GetComponentInChildren<engine::Animator>();
    // Looked up on this object alone and left empty on the opponent, which is how the dunk handler
    // tells the two runners apart.
    m_PlayerController = GetComponent<PlayerController>();
}

void PlayersRoot::ColliderHitReaction_OnHit() {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("PlayerJump");
}

void PlayersRoot::BasketballCollider_OnDunk(glm::vec3 /*point*/) {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("PlayerIdleNoBall");
    // The ball object is deactivated, not destroyed, and m_Basketball keeps referring to it so
    // that GetNewBall can switch the same ball back on.
    if (BasketballCollider* ball = m_Basketball.Get()) ball->GetGameObject().SetActive(false);
    if (m_PlayerController) {
        const GameSession* manager = GameSession::Instance.Get();
        // A missing session, a missing camera and a rig without children all end in the one
        // warning below; the pulse and the sounds follow in any case.
        const FollowPlayer* cam = manager ? manager->Cam.Get() : nullptr;
        if (cam && cam->GetTransform().ChildCount() > 0) {
            // The shake is applied to the rig's first child, which leaves the position of the rig
            // itself alone.
            GetWorld().GetTweens().ShakePosition(*cam->GetTransform().GetChild(0), kShakeSeconds,
                                                 glm::vec3(kShakeStrength), kShakeVibrato,
                                                 kShakeRandomness, false, true);
        } else {
            engine::Log::Warning("PlayersRoot on '{}': no camera rig child to shake on a dunk",
                                 GetGameObject().Name());
        }
        HapticPulse(GetWorld(), engine::platform::HapticKind::HeavyImpact);
        PlaySound(GetWorld(), sounds::kDunk);
        PlaySound(GetWorld(), sounds::kHoopBurst);
    }
    // Outside the player-only block, so the opponent gets its ball back after the same delay.
    Invoke("GetNewBall", kNewBallDelay);
}

void PlayersRoot::GetNewBall() {
    if (engine::Animator* animator = m_Animator.Get())
        animator->CrossFade("PlayerIdle", kNewBallFade);
    // Reactivated even when a loss has dropped it meanwhile: the ball then reappears wherever it
    // fell, detached from the runner.
    if (BasketballCollider* ball = m_Basketball.Get()) ball->GetGameObject().SetActive(true);
}

}  // namespace game
