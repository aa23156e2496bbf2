/*
 * Moves an object along a direction fixed in OnStart, through its body's velocity or by writing
 * its transform. SetVelocity derives the direction and whichever of speed and time was not given,
 * then OnPhysicsStep picks one of two step methods while m_StartMoving is set. The rigid-body step
 * ends the trip by the distance left, the transform step by a change in the direction to the
 * target. Problems share one flag, so only the first is logged.
 */
#include "camera/move_a_to_b.h"

#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {
namespace {

/// The unit vector from `from` to `to`; zero when they are 0.00001 or less apart.
glm::vec3 DirectionTo(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Dividing by a zero length would put NaN into the direction and from there into the position.
    return length > 0.00001f ? d / length : glm::vec3(0.0f);
}

}  // namespace

void MoveAtoB::Describe(engine::TypeBuilder<MoveAtoB>& t) {
    t.Field("m_UseTime", &MoveAtoB::m_UseTime)
        .Field("m_MoveTime", &MoveAtoB::m_MoveTime)
        .Field("m_MoveTarget", &MoveAtoB::m_MoveTarget, true)
        .Field("m_Speed", &MoveAtoB::m_Speed)
        .Field("m_StartMoving", &MoveAtoB::m_StartMoving)
        .Field("m_UseRigidbody", &MoveAtoB::m_UseRigidbody)
        .Validate([](const MoveAtoB& m) {
            std::vector<std::string> problems;
            if (m.m_UseTime && m.m_MoveTime == 0.0f)
                problems.emplace_back(
                    "m_MoveTime is 0 with m_UseTime: the speed is the distance divided by it");
            if (!m.m_UseTime && m.m_Speed == 0.0f)
                problems.emplace_back(
                    "m_Speed is 0 without m_UseTime: the trip's time is the distance divided by "
                    "it");
            if (m.m_UseRigidbody && !m.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.emplace_back("m_UseRigidbody is set but its object has no Rigidbody");
            return problems;
        });
}

void MoveAtoB::ReportOnce(std::string_view problem) {
    if (!m_Reported) engine::Log::Error("MoveAtoB on '{}': {}", GetGameObject().Name(), problem);
    m_Reported = true;
}

void MoveAtoB::OnStart() {
    if (m_UseRigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
    SetVelocity();
    // Has to follow SetVelocity, which may derive m_Speed: 10 units in 2 s gives speed 5, and with
    // a 0.02 s step this becomes 0.1 units.
    m_VelocityDistance = m_Speed * GetWorld().GetClock().FixedDeltaTime();
}

void MoveAtoB::SetVelocity() {
    const engine::Transform* target = m_MoveTarget.Get();
    if (!target) {
        ReportOnce("m_MoveTarget is missing; it stays where it is");
        return;
    }
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 to = target->Position();
    m_Velocity = DirectionTo(from, to);
    const float d = glm::distance(from, to);
    if (m_UseTime) {
        // A zero time is kept out of the division, which would make the speed infinite, or NaN
        // when the distance is zero too.
        if (m_MoveTime == 0.0f)
            ReportOnce("m_MoveTime is 0 with m_UseTime; m_Speed is kept");
        else
            m_Speed = d / m_MoveTime;
    } else {
        if (m_Speed == 0.0f)
            ReportOnce("m_Speed is 0; it never moves");
        else
            m_MoveTime = d / m_Speed;
    }
}

void MoveAtoB::OnPhysicsStep() {
    // Testing the target here lets both step methods dereference it without a check of their own.
    if (!m_StartMoving || !m_MoveTarget) return;
    if (m_UseRigidbody)
        StepRigidbody();
    else
        StepTransform();
}

void MoveAtoB::StepRigidbody() {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) {
        ReportOnce("m_UseRigidbody is set but there is no Rigidbody on its object");
        return;
    }
    const float step = GetWorld().GetClock().FixedDeltaTime();
    const float d = glm::distance(GetTransform().Position(), m_MoveTarget->Position());
    if (d > kArrivalDistance) {
        // The last step covers exactly what is left; the lowered speed is kept from then on.
        if (d < m_VelocityDistance) m_Speed = d / step;
        // With 0.04 units left and a 0.02 s step, the speed drops from 5 to 2, and 2 * 0.02 covers
        // just the rest.
        body->SetVelocity(m_Velocity * m_Speed);
    } else {
        m_StartMoving = false;
        // A body keeps its last velocity, so clearing the flag alone would let it drift on past
        // the target.
        body->SetVelocity({0.0f, 0.0f, 0.0f});
    }
}

void MoveAtoB::StepTransform() {
    engine::Transform& t = GetTransform();
    const glm::vec3 toTarget = DirectionTo(t.Position(), m_MoveTarget->Position());
    // Both are unit vectors, so the difference is near zero while the target lies straight ahead.
    // Past the target they are opposite and its squared length is 4; on the target the direction
    // is zero and it is 1. A target that moves off the original line also ends the trip.
    const glm::vec3 diff = m_Velocity - toTarget;
    // Once the target is reached or passed, the direction to it flips and the trip ends.
    if (glm::dot(diff, diff) < 1e-10f)
        t.SetPosition(t.Position() + m_Velocity * m_Speed * GetWorld().GetClock().FixedDeltaTime());
    else
        m_StartMoving = false;
}

}  // namespace game
