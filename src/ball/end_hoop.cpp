/*
 * Raises a bonus hoop with a tween and switches on its effects, skipping whichever references are
 * empty.
 */
#include "ball/end_hoop.h"

#include "engine/tween/tween_manager.h"
#include "engine/world/world.h"

namespace game {

void EndHoop::Describe(engine::TypeBuilder<EndHoop>& t) {
    t.Field("m_HoopMesh", &EndHoop::m_HoopMesh)
        .Field("m_HoopPos", &EndHoop::m_HoopPos, true)
        .Field("m_DunkParticle", &EndHoop::m_DunkParticle)
        .Field("m_CoinParticle", &EndHoop::m_CoinParticle)
        .Field("m_UpTime", &EndHoop::m_UpTime)
        .Method("HoopInitilize", &EndHoop::HoopInitilize)
        .Method("ActivateParticle", &EndHoop::ActivateParticle);
}

void EndHoop::HoopInitilize() {
    engine::Transform* mesh = m_HoopMesh.Get();
    if (!mesh) return;
    // Axis 1 is y and the target is a local height, so the mesh ends level with its parent's
    // origin from wherever it starts. The tween carries on after this call returns.
    GetWorld().GetTweens().MoveLocalAxis(*mesh, 1, 0.0f, m_UpTime).SetEase(engine::Ease::InOutSine);
}

void EndHoop::ActivateParticle() {
    if (engine::GameObject* dunk = m_DunkParticle.Get()) dunk->SetActive(true);
    if (engine::GameObject* coins = m_CoinParticle.Get()) coins->SetActive(true);
}

}  // namespace game
