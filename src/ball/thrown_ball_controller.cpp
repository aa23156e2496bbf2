/*
 * Turns the power announced by the timing bar into a hoop, a reward and a flight. The bar's event
 * enters at TimingBarController_OnBarSet, which stores the power and the hoop, lets
 * SetInitialValues solve the launch velocity and starts MoveProjectile as a task. Arrive closes
 * the throw, both after a flight and when none is possible, so the coins are announced either way.
 * It works from m_Power, m_TargetHoop and the references found in OnStart, which therefore have to
 * be set first.
 */
#include "ball/thrown_ball_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "ball/end_hoop.h"
#include "ball/timing_bar_controller.h"
#include "camera/follow_player.h"
#include "core/game_session.h"
#include "core/haptic_pulse.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/euler.h"
#include "engine/scene/transform.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween_manager.h"
#include "engine/world/world.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {
namespace {

using engine::platform::HapticKind;

// Single-precision comparisons with the constants as the designers wrote them: nine hoops for
// ten tenths of the bar, so everything below 0.3 goes to the first.
std::size_t HoopIndexFor(float p) {
    // The first test that holds wins, so each limit belongs to the hoop above it: 0.35 gives 1,
    // 0.95 gives 7 and 0.99 itself gives 8.
    if (p < 0.3f) return 0;
    if (p < 0.4f) return 1;
    if (p < 0.5f) return 2;
    if (p < 0.6f) return 3;
    if (p < 0.7f) return 4;
    if (p < 0.8f) return 5;
    if (p < 0.9f) return 6;
    if (p < 0.99f) return 7;
    return 8;
}

/// The coins depend on the power alone, not on the hoop: only a full bar gives 100.
float CoinsFor(float p) {
    // Whole tenths count, with 10 as the least: 0.57 gives floor(5.7) * 10 = 50, and 0.05 gives 0,
    // raised to 10. A power of 0.995 reaches the last hoop yet earns 90.
    const float c = std::floor(10.0f * p) * 10.0f;
    return c == 0.0f ? 10.0f : c;
}

/// Rotation added to the ball in its own frame each step of the flight: a visible spin.
const glm::quat& FlightSpin() {
    static const glm::quat spin = engine::EulerToQuat({3.0f, 3.0f, 0.0f});
    return spin;
}

// Null when there is no session or it has no camera; callers test the result and go on without
// camera effects.
FollowPlayer* CameraRig() {
    const GameSession* manager = GameSession::Instance.Get();
    return manager ? manager->Cam.Get() : nullptr;
}

}  // namespace

std::size_t ThrownBallController::HoopForPower(float power) {
    return HoopIndexFor(power);
}

float ThrownBallController::CoinsForPower(float power) {
    return CoinsFor(power);
}

void ThrownBallController::Describe(engine::TypeBuilder<ThrownBallController>& t) {
    t.Field("m_Gravity", &ThrownBallController::m_Gravity)
        .Field("m_ThrowSpeed", &ThrownBallController::m_ThrowSpeed)
        .Field("m_EndHoops", &ThrownBallController::m_EndHoops, true)
        .Field("m_Tails", &ThrownBallController::m_Tails, true)
        .Validate([](const ThrownBallController& b) {
            // Collects every problem instead of stopping at the first, so one check reports them
            // all.
            std::vector<std::string> problems;
            if (b.m_EndHoops.size() < kHoopCount)
                problems.push_back(fmt::format(
                    "m_EndHoops has {} of the {} bonus hoops the throw needs, from the weakest "
                    "throw's to the strongest's",
                    b.m_EndHoops.size(), kHoopCount));
            if (b.m_Tails.size() < kTailCount)
                problems.push_back(fmt::format(
                    "m_Tails has {} of the {} trails the throw needs, a medium and a strong one",
                    b.m_Tails.size(), kTailCount));
            // Written as a negated comparison so that NaN is reported too.
            if (!(b.m_ThrowSpeed > 0.0f))
                problems.push_back(fmt::format(
                    "m_ThrowSpeed {} must be above 0: it is the ball's forward speed, and the "
                    "flight time is the distance divided by it",
                    b.m_ThrowSpeed));
            if (!b.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.push_back("the ball has no Rigidbody on its object to release");
            if (!b.GetGameObject().GetComponent<engine::Collider>())
                problems.push_back("the ball has no collider on its object to release");
            // This compares the positions as the scene has them; SetInitialValues tests again with
            // the ball's position at the moment of the throw.
            const float ballZ = b.GetTransform().Position().z;
            for (std::size_t i = 0; i < b.m_EndHoops.size(); ++i) {
                const EndHoop* hoop = b.m_EndHoops[i].Get();
                const engine::Transform* aim = hoop ? hoop->m_HoopPos.Get() : nullptr;
                if (!aim) continue;  // an empty entry or aim point is a required-field error
                if (!(aim->Position().z > ballZ))
                    problems.push_back(fmt::format(
                        "m_EndHoops[{}]: its aim point's z {} is not ahead of the ball's z {}; "
                        "the flight time would not be positive",
                        i, aim->Position().z, ballZ));
            }
            return problems;
        });
}

// OnBarSet is static and belongs to no single ball, so the subscription made here has to be taken
// back in OnDisable.
void ThrownBallController::OnEnable() {
    TimingBarController::OnBarSet.Add(this, &ThrownBallController::TimingBarController_OnBarSet);
}

void ThrownBallController::OnDisable() {
    TimingBarController::OnBarSet.Remove(this, &ThrownBallController::TimingBarController_OnBarSet);
}

void ThrownBallController::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Collider = GetComponent<engine::Collider>();
}

void ThrownBallController::TimingBarController_OnBarSet(float power) {
    // Stored before anything can fail, because Arrive reads it for the coins on the failure paths
    // as well.
    m_Power = power;
    const std::size_t index = HoopIndexFor(power);
    // A list shorter than nine gives no hoop here instead of an index past its end.
    m_TargetHoop = index < m_EndHoops.size() ? m_EndHoops[index].Get() : nullptr;
    EndHoop* hoop = m_TargetHoop.Get();
    const engine::Transform* aim = hoop ? hoop->m_HoopPos.Get() : nullptr;
    if (!aim) {
        // The coins still count and the level still ends; only the flight is lost.
        engine::Log::Error(
            "ThrownBallController on '{}': no aim point for power {} (m_EndHoops[{}] of {}); "
            "the ball is not thrown",
            GetGameObject().Name(), power, index, m_EndHoops.size());
        Arrive();
        return;
    }
    // Switched on before the launch is known to work; if it does not, Arrive switches the trail
    // off again.
    ActivateTail(power, true);
    hoop->HoopInitilize();
    const glm::vec3 end = aim->Position();
    if (!SetInitialValues(end)) {
        engine::Log::Error(
            "ThrownBallController on '{}': the aim point (z {}) is not ahead of the ball (z {}); "
            "the ball is not thrown",
            GetGameObject().Name(), end.z, GetTransform().Position().z);
        Arrive();
        return;
    }
    StartTask(MoveProjectile(end));
    // The rig measures its offset when the target is set, so this follows SetInitialValues, which
    // has already moved the ball to x = 0. Smoothing 1 keeps the rig exactly at that offset, and x
    // is not followed.
    if (FollowPlayer* cam = CameraRig()) {
        cam->SetFollowTarget(GetTransform(), 1.0f);
        cam->SetFollowCondition(false, true, true);
    }
    HapticPulse(GetWorld(), HapticKind::RigidImpact);
    PlaySound(GetWorld(), sounds::kThrow);
}

void ThrownBallController::ActivateTail(float power, bool isActive) {
    // Clearing all trails first leaves at most one active, whatever was on before.
    for (const engine::Ref<engine::GameObject>& tail : m_Tails)
        if (engine::GameObject* t = tail.Get()) t->SetActive(false);
    if (!isActive) return;
    std::size_t index;
    // From 0.4 up to but not including 0.8 is the medium trail, 0.8 and above the strong one; a
    // weaker throw shows none.
    if (power >= 0.4f && power < 0.8f)
        index = 0;
    else if (power >= 0.8f)
        index = 1;
    else
        return;
    if (engine::GameObject* t = index < m_Tails.size() ? m_Tails[index].Get() : nullptr)
        t->SetActive(true);
}

bool ThrownBallController::SetInitialValues(glm::vec3 endPoint) {
    engine::Transform& ball = GetTransform();
    const glm::vec3 start = ball.Position();
    // The forward speed is constant, so the distance along z alone fixes the duration.
    const float flightTime = (endPoint.z - start.z) / m_ThrowSpeed;
    // Rejects zero, negative, NaN and infinite times before anything is changed, so after a false
    // return the ball is still attached and in place.
    if (!(flightTime > 0.0f) || !std::isfinite(flightTime)) return false;
    // Solves end.y = start.y + v * t - g * t * t / 2 for v. With gravity 10, speed 5, a drop from
    // y 3 to y 1 and 10 units ahead, t is 2 and v is -1 + 10 = 9; check: 3 + 18 - 20 = 1.
    m_ProjectileVelocity = {
        0.0f, (endPoint.y - start.y) / flightTime + flightTime * m_Gravity * 0.5f, m_ThrowSpeed};
    ball.SetParent(nullptr, true);
    // The flight runs in the plane x = 0 whatever the aim point's x.
    ball.SetPosition({0.0f, start.y, start.z});
    return true;
}

engine::Task ThrownBallController::MoveProjectile(glm::vec3 endPoint) {
    engine::Transform& ball = GetTransform();
    // Tested before moving, so the flight ends within one step below the aim point's height.
    while (ball.Position().y > endPoint.y) {
        const float h = GetWorld().GetClock().FixedDeltaTime();
        // Velocity is updated before position, so the stepped arc runs slightly below the exact
        // parabola: with steps of 0.02, gravity 10 and 2 seconds, by 0.2 units.
        m_ProjectileVelocity.y -= h * m_Gravity;
        ball.SetPosition(ball.Position() + m_ProjectileVelocity * h);
        // The turn is per step, not per second, so the spin rate depends on the length of the
        // physics step.
        ball.SetRotation(ball.Rotation() * FlightSpin());
        co_await engine::NextPhysicsStep{};
    }
    Arrive();
}

void ThrownBallController::FinalShot(float power) {
    OnEndDunk.Raise(CoinsFor(power));
}

void ThrownBallController::Arrive() {
    FinalShot(m_Power);
    FollowPlayer* cam = CameraRig();
    if (cam)
        GetWorld().GetTweens().ShakePosition(cam->GetTransform(), 0.5f, glm::vec3(0.5f), 10, 90.0f,
                                             false, true);
    // The collider is made solid before the body is released, so the ball can hit things from its
    // first simulated step.
    if (engine::Collider* collider = m_Collider.Get()) {
        collider->SetEnabled(true);
        collider->m_IsTrigger = false;
    }
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        // Must come before the force and torque: a kinematic body does not respond to them.
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->AddForce({0.0f, -500.0f, -250.0f});
        body->AddTorque({50.0f, 50.0f, 0.0f});
    }
    if (EndHoop* hoop = m_TargetHoop.Get()) hoop->ActivateParticle();
    // A rig still following would overwrite the position that the shake gives it.
    if (cam) cam->DisableFollow();
    HapticPulse(GetWorld(), HapticKind::HeavyImpact);
    PlaySound(GetWorld(), sounds::kBonusHoop);
    // With false the power is not looked at; the call only clears the trails.
    ActivateTail(0.0f, false);
}

}  // namespace game
