/*
 * Collects the model's bodies and colliders once at start, then switches them, the animator and
 * the whole-body collider together from a single flag. Until OnStart has run the lists are empty,
 * so EnableRagdoll would reach only the whole-body collider.
 */
#include "runners/ragdoll_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/present/animator.h"
#include "engine/scene/game_object.h"

namespace game {

void RagdollController::Describe(engine::TypeBuilder<RagdollController>& t) {
    t.Field("m_ParentCollider", &RagdollController::m_ParentCollider);
}

void RagdollController::OnStart() {
    Animator = GetComponent<engine::Animator>();

    std::vector<engine::Rigidbody*> bodies;
    GetGameObject().GetComponentsInChildren(bodies);
    // The raw pointers serve only the search; the member keeps Refs, which are tested before each
    // use.
    m_RagRigids.assign(bodies.begin(), bodies.end());

    std::vector<engine::Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders);
    m_Colliders.assign(colliders.begin(), colliders.end());

    EnableRagdoll(false);
}

void RagdollController::EnableRagdoll(bool isEnabled) {
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(!isEnabled);
    // If this collider is also in m_Colliders, the last loop overrides the value set here.
    if (engine::Collider* whole = m_ParentCollider.Get()) whole->SetEnabled(!isEnabled);
    for (const auto& body : m_RagRigids)
        if (body) body->SetKinematic(!isEnabled);
    // Every collider of the subtree, even one of another object placed inside the model.
    for (const auto& collider : m_Colliders)
        if (collider) collider->SetEnabled(isEnabled);
}

}  // namespace game
