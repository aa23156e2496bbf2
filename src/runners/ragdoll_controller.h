#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

/// Switches a character model between animated (the animation drives the limbs, limb bodies
/// kinematic, limb colliders off, the whole-body collider on) and limp (the reverse). The model
/// starts animated.
class RagdollController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RagdollController";
    static void Describe(engine::TypeBuilder<RagdollController>& t);

    /// The animation controller on this object; found before the first frame.
    engine::Ref<engine::Animator> Animator;
    /// Every Rigidbody on this object and its active descendants; taken before the first frame.
    std::vector<engine::Ref<engine::Rigidbody>> m_RagRigids;
    /// Every collider on this object and its active descendants; taken before the first frame.
    std::vector<engine::Ref<engine::Collider>> m_Colliders;
    /// The whole-body collider, usually on an ancestor of the model; may be empty.
    engine::Ref<engine::Collider> m_ParentCollider;

    void OnStart() override;
    /// True makes the model limp, false animated.
    void EnableRagdoll(bool isEnabled);
};

}  // namespace game
