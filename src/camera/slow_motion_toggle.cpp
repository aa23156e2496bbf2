/*
 * Flips a flag on each Toggle and hands the matching scale to the controller, which does the
 * easing in its own updates. The flag records what was asked for last, not what the clock shows,
 * so a second press during a change turns it round from the scale reached so far.
 */
#include "camera/slow_motion_toggle.h"

#include "camera/time_scale_controller.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace game {

void SlowMotionToggle::Describe(engine::TypeBuilder<SlowMotionToggle>& t) {
    t.Field("m_Controller", &SlowMotionToggle::m_Controller, true)
        .Field("m_SlowScale", &SlowMotionToggle::m_SlowScale)
        .Field("m_Duration", &SlowMotionToggle::m_Duration)
        .Method("Toggle", &SlowMotionToggle::Toggle)
        .Validate([](const SlowMotionToggle& s) {
            std::vector<std::string> problems;
            if (s.m_SlowScale < 0.0f) problems.emplace_back("m_SlowScale must be 0 or more");
            if (s.m_Duration < 0.0f) problems.emplace_back("m_Duration must be 0 s or more");
            return problems;
        });
}

void SlowMotionToggle::Toggle() {
    TimeScaleController* controller = m_Controller.Get();
    if (!controller) {
        engine::Log::Error("SlowMotionToggle on '{}': m_Controller is missing",
                           GetGameObject().Name());
        return;
    }
    // Flipped only once the controller is found, so a press that fails leaves the flag as it was.
    m_Slow = !m_Slow;
    controller->ChangeTimeScale(m_Slow ? m_SlowScale : 1.0f, m_Duration);
}

}  // namespace game
