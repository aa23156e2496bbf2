/*
 * Moves its object toward a target at a remembered offset, closing part of the gap in each physics
 * step. SetFollowTarget records the target, offset and follow position together, and OnPhysicsStep
 * refreshes the followed axes before blending. OnStart passes the session's player through the
 * same setter. DisableFollow only clears a flag, which the next SetFollowTarget sets again.
 */
#include "camera/follow_player.h"

#include <algorithm>
#include <glm/common.hpp>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

void FollowPlayer::Describe(engine::TypeBuilder<FollowPlayer>& t) {
    t.Field("m_FollowXAxis", &FollowPlayer::m_FollowXAxis)
        .Field("m_FollowYAxis", &FollowPlayer::m_FollowYAxis)
        .Field("m_FollowZAxis", &FollowPlayer::m_FollowZAxis)
        .Field("m_LerpTime", &FollowPlayer::m_LerpTime)
        .Method("DisableFollow", &FollowPlayer::DisableFollow);
}

void FollowPlayer::SetFollowTarget(engine::Transform& target, float lerpTime) {
    m_CanFollow = true;
    const glm::vec3 rig = GetTransform().Position();
    // A rig at z = -10 with its target at z = 2 stores -12; when the target reaches z = 5, the rig
    // heads for z = -7.
    m_VectorDifference = rig - target.Position();
    m_FollowTarget = &target;
    // The step overwrites only the followed axes, so starting from the rig's own position keeps
    // the others from being pulled elsewhere.
    m_FollowPosition = rig;
    m_LerpTime = lerpTime;
}

void FollowPlayer::SetFollowCondition(bool x, bool y, bool z) {
    m_FollowXAxis = x;
    m_FollowYAxis = y;
    m_FollowZAxis = z;
}

void FollowPlayer::DisableFollow() {
    m_CanFollow = false;
}

void FollowPlayer::OnStart() {
    const GameSession* manager = GameSession::Instance.Get();
    engine::Transform* player = manager ? manager->PlayerTransform() : nullptr;
    if (!player) {
        engine::Log::Warning("camera rig '{}' has no player to follow", GetGameObject().Name());
        return;
    }
    // The setter overwrites m_LerpTime, so passing the current value keeps the configured
    // smoothing.
    SetFollowTarget(*player, m_LerpTime);
}

void FollowPlayer::OnPhysicsStep() {
    if (!m_CanFollow) return;
    // A destroyed target leaves nothing sound to follow; the rig waits for a new one.
    const engine::Transform* target = m_FollowTarget.Get();
    if (!target) return;
    const glm::vec3 at = target->Position();
    if (m_FollowXAxis) m_FollowPosition.x = at.x + m_VectorDifference.x;
    if (m_FollowYAxis) m_FollowPosition.y = at.y + m_VectorDifference.y;
    if (m_FollowZAxis) m_FollowPosition.z = at.z + m_VectorDifference.z;
    // At 0.1 each step leaves 0.9 of the gap, so about 35% remains after ten steps toward a still
    // target.
    const float t = std::clamp(m_LerpTime, 0.0f, 1.0f);
    engine::Transform& rig = GetTransform();
    const glm::vec3 p = rig.Position();
    // mix() is exact at both ends: 1 lands on the follow position, 0 stays put.
    rig.SetPosition(glm::mix(p, m_FollowPosition, t));
}

}  // namespace game
