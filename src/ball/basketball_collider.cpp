#include "ball/basketball_collider.h"

#include <string>
#include <vector>

#include "ball/basketball_hoop.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {

void BasketballCollider::Describe(engine::TypeBuilder<BasketballCollider>& t) {
    t.Validate([](const BasketballCollider& ball) {
        std::vector<std::string> problems;
        const engine::GameObject& object = ball.GetGameObject();
        if (!object.GetComponent<engine::Rigidbody>())
            problems.emplace_back("a carried ball needs a Rigidbody on its own object");
        if (!object.GetComponent<engine::Collider>())
            problems.emplace_back("a carried ball needs a collider on its own object");
        return problems;
    });
}

void BasketballCollider::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Collider = GetComponent<engine::Collider>();
}

void BasketballCollider::OnTriggerEnter(engine::Component& otherCollider) {
    engine::GameObject& other = otherCollider.GetGameObject();
    if (!other.CompareTag("Hoop")) return;
    // Two balls can reach one hoop in the same physics step; the hoop switched its colliders off
    // for the first, and the second must not break it again.
    if (!otherCollider.IsActiveAndEnabled()) return;

    const glm::vec3 hoopOrigin = other.GetTransform().Position();
    const engine::Collider* own = m_Collider.Get();
    const glm::vec3 point = own ? own->ClosestPoint(hoopOrigin) : GetTransform().Position();

    BasketballHoop* hoop = other.GetComponent<BasketballHoop>();
    if (!hoop) {
        // The runner still gets its dunk; only the hoop's own show is missing.
        OnDunk.Raise(point);
        engine::Log::Error("'{}' is tagged Hoop but has no BasketballHoop; nothing breaks",
                           other.Name());
        return;
    }
    Dunk(*hoop, point);
}

void BasketballCollider::Dunk(BasketballHoop& hoop, glm::vec3 point) {
    // A handler may destroy the hoop's scene along with everything else (a scene load): keep a
    // checked reference across the raise.
    engine::Ref<BasketballHoop> checked(&hoop);
    OnDunk.Raise(point);
    if (BasketballHoop* h = checked.Get()) h->Dunk(point);
}

void BasketballCollider::EnableRigid() {
    // The drop may come while the ball is hidden between dunks, before it ever had a first frame.
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!m_Collider) m_Collider = GetComponent<engine::Collider>();

    engine::Rigidbody* body = m_Rigidbody.Get();
    // Let go inside its runner's capsule, the ball would be thrown out of it as it turns solid;
    // it stays in its runner's group, so the two never meet.
    if (body) body->KeepCollisionGroup();
    GetTransform().SetParent(nullptr, true);
    if (engine::Collider* collider = m_Collider.Get()) {
        collider->SetEnabled(true);
        collider->m_IsTrigger = false;
    }
    if (!body) {
        engine::Log::Error("ball '{}' has no Rigidbody and cannot be dropped",
                           GetGameObject().Name());
        return;
    }
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->AddForce({0.0f, -400.0f, -400.0f});
    body->AddTorque({50.0f, 50.0f, 0.0f});
}

}  // namespace game
