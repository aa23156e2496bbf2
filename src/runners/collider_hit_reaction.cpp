/*
 * Turns the start of a collision into a bounce. OnCollisionEnter decides from the game state
 * whether to react; JumpReaction then tells the listeners, derives the throw direction from the
 * contact point and the runner's own up axis, and replaces the body's motion with one force. The
 * same state is read again to choose between the pre-race and the race strengths.
 */
#include "runners/collider_hit_reaction.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {
namespace {

/// A scene without a manager has no race to run, so its runners bounce in place.
GameState CurrentState() {
    const GameSession* manager = GameSession::Instance.Get();
    return manager ? manager->m_GameState : GameState::PreStart;
}

}  // namespace

void ColliderHitReaction::Describe(engine::TypeBuilder<ColliderHitReaction>& t) {
    t.Field("m_CanJump", &ColliderHitReaction::m_CanJump)
        .Field("m_BaseJumpPower", &ColliderHitReaction::m_BaseJumpPower)
        .Field("m_PreJumpPower", &ColliderHitReaction::m_PreJumpPower)
        .Field("m_BehindJumpAllowanceRatio", &ColliderHitReaction::m_BehindJumpAllowanceRatio)
        .Field("m_ForwardIncentive", &ColliderHitReaction::m_ForwardIncentive)
        .Validate([](const ColliderHitReaction& r) {
            std::vector<std::string> problems;
            if (!r.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.push_back(
                    "the runner has no Rigidbody on its object, so it can never bounce");
            return problems;
        });
}

// Lists the copied fields by hand, so a new designer value must be added here too or copies
// silently fall back to its default.
ColliderHitReaction::ColliderHitReaction(const ColliderHitReaction& other)
    : engine::Component(other),
      m_CanJump(other.m_CanJump),
      m_BaseJumpPower(other.m_BaseJumpPower),
      m_PreJumpPower(other.m_PreJumpPower),
      m_BehindJumpAllowanceRatio(other.m_BehindJumpAllowanceRatio),
      m_ForwardIncentive(other.m_ForwardIncentive) {}

void ColliderHitReaction::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void ColliderHitReaction::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const GameState s = CurrentState();
    // Before the race m_CanJump is ignored; during it the flag decides, and in the remaining
    // states no bounce happens.
    if ((m_CanJump && s == GameState::Started) || s == GameState::PreStart)
        JumpReaction(collision.contacts[0].point);
}

void ColliderHitReaction::JumpReaction(glm::vec3 collisionPoint) {
    OnHit.Raise();

    // For example, a contact at local (0.2, -1, 0.1) mirrors to (0.2, 1, 0.1); the difference is
    // (0, 2, 0) locally, which is the up axis once turned to world space and normalised.
    const glm::vec3 local = GetOnLocalSpace(collisionPoint);
    // The contact mirrored through the runner's local xz plane: the difference points along the
    // runner's up axis for a contact below its origin and along its down axis for one above.
    const glm::vec3 a = GetOnWorldSpace({local.x, -local.y, local.z});
    const glm::vec3 b = GetOnWorldSpace(local);
    const glm::vec3 diff = a - b;
    const float length = glm::length(diff);
    // A contact level with the origin has no difference to normalise; the zero direction avoids a
    // division by zero and leaves just the forward bonus.
    const glm::vec3 d = length > 1e-5f ? diff / length : glm::vec3(0.0f);

    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) {
        if (!m_WarnedNoBody) {
            m_WarnedNoBody = true;
            engine::Log::Warning(
                "ColliderHitReaction on '{}': no Rigidbody, the runner cannot bounce",
                GetGameObject().Name());
        }
        return;
    }
    // Clearing the old velocity keeps falling speed out of the bounce, so its height depends on
    // the throw alone.
    body->SetVelocity(glm::vec3(0.0f));

    const bool preStart = CurrentState() == GameState::PreStart;
    const float power = preStart ? m_PreJumpPower : m_BaseJumpPower;
    const float bonus = preStart ? 0.0f : m_ForwardIncentive;
    // With power 100, ratio 0.2, incentive 0.5 and d = (0, 0.8, -0.6), the force is 80 up and -12
    // + 50 = 38 forward; leaning forward with d.z = 0.6 gives 60 + 50 = 110.
    const float backward = d.z < 0.0f ? m_BehindJumpAllowanceRatio : 1.0f;
    // No x part: however the runner is turned, a bounce never pushes it sideways.
    body->AddForce({0.0f, d.y * power, d.z * power * backward + bonus * power});
    body->SetAngularVelocity(glm::vec3(0.0f));
}

glm::vec3 ColliderHitReaction::GetOnLocalSpace(glm::vec3 globalPoint) const {
    return GetTransform().InverseTransformPoint(globalPoint);
}

glm::vec3 ColliderHitReaction::GetOnWorldSpace(glm::vec3 localPoint) const {
    return GetTransform().TransformPoint(localPoint);
}

}  // namespace game
