/*
 * Waits, shrinks the object's scale to zero with a tween, then deactivates the object. OnEnable
 * schedules DisableAnim, which starts the tween, and the tween's completion calls Disable.
 */
#include "camera/disable_in_time.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {

void DisableInTime::Describe(engine::TypeBuilder<DisableInTime>& t) {
    t.Field("m_DisableTime", &DisableInTime::m_DisableTime)
        .Field("m_ShrinkTime", &DisableInTime::m_ShrinkTime)
        .Method("DisableAnim", &DisableInTime::DisableAnim)
        .Validate([](const DisableInTime& d) {
            std::vector<std::string> problems;
            if (d.m_DisableTime < 0.0f) problems.emplace_back("m_DisableTime must be 0 s or more");
            if (d.m_ShrinkTime < 0.0f) problems.emplace_back("m_ShrinkTime must be 0 s or more");
            return problems;
        });
}

void DisableInTime::OnEnable() {
    // The call is made by name, so this string has to match the one registered in Describe.
    Invoke("DisableAnim", m_DisableTime);
}

void DisableInTime::DisableAnim() {
    // The tween may outlive this component (removed while its object stays): check it is there.
    engine::Ref<DisableInTime> self(this);
    GetWorld()
        .GetTweens()
        .Scale(GetTransform(), {0.0f, 0.0f, 0.0f}, m_ShrinkTime)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
            if (DisableInTime* d = self.Get()) d->Disable();
        });
}

void DisableInTime::Disable() {
    // The whole object is switched off, not just this component, so activating it again runs
    // OnEnable and starts a new wait.
    GetGameObject().SetActive(false);
}

}  // namespace game
