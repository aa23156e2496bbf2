/*
 * Turns the player's entry and exit into requests for the slow scale and for 1, passed through
 * Change to the controller. m_Slowed pairs them: an entry counts only while it is clear, an exit
 * only while it is set, and OnDisable acts only when an entry is still open.
 */
#include "camera/slow_motion_zone.h"

#include "camera/time_scale_controller.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace game {

void SlowMotionZone::Describe(engine::TypeBuilder<SlowMotionZone>& t) {
    t.Field("m_Controller", &SlowMotionZone::m_Controller, true)
        .Field("m_SlowScale", &SlowMotionZone::m_SlowScale)
        .Field("m_Duration", &SlowMotionZone::m_Duration)
        .Validate([](const SlowMotionZone& z) {
            std::vector<std::string> problems;
            // Written as a negated comparison so that NaN is reported too; a plain <= 0 test would
            // let it pass.
            if (!(z.m_SlowScale > 0.0f))
                problems.emplace_back(
                    "m_SlowScale must be more than 0: at 0 the race would stand still inside");
            if (z.m_Duration < 0.0f) problems.emplace_back("m_Duration must be 0 s or more");
            return problems;
        });
}

void SlowMotionZone::Change(float scale) {
    TimeScaleController* controller = m_Controller.Get();
    if (!controller) {
        engine::Log::Error("SlowMotionZone on '{}': m_Controller is missing",
                           GetGameObject().Name());
        return;
    }
    controller->ChangeTimeScale(scale, m_Duration);
}

void SlowMotionZone::OnTriggerEnter(engine::Component& otherCollider) {
    if (!otherCollider.GetGameObject().CompareTag("Player") || m_Slowed) return;
    m_Slowed = true;
    Change(m_SlowScale);
}

void SlowMotionZone::OnTriggerExit(engine::Component& otherCollider) {
    if (!otherCollider.GetGameObject().CompareTag("Player") || !m_Slowed) return;
    m_Slowed = false;
    Change(1.0f);
}

void SlowMotionZone::OnDisable() {
    if (!m_Slowed) return;
    m_Slowed = false;
    // Set on the clock at once rather than through Change, because an ease needs further
    // controller updates, which may not come when the scene is being left.
    GetWorld().GetClock().SetTimeScale(1.0f);
}

}  // namespace game
