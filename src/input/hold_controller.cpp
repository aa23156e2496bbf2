#include "input/hold_controller.h"

#include "engine/input/input_system.h"
#include "engine/world/world.h"

namespace game {

void HoldController::Describe(engine::TypeBuilder<HoldController>& t) {
    t.Field("m_DebugWithMouse", &HoldController::m_DebugWithMouse);
}

void HoldController::OnUpdate() {
    HoldCheck();
}

void HoldController::HoldCheck() {
    const engine::InputSnapshot& input = engine::Input(GetWorld());
    // The start time is real time: the timing bar it feeds must not stretch in slow motion.
    const auto now = static_cast<float>(GetWorld().GetClock().UnscaledTime());
    // The mouse makes a touch of its own on the desktop, but it is the pointer the switch is
    // about: its touch is not a finger, and counts only through the button below.
    for (const engine::Touch& touch : input.Touches()) {
        if (touch.source == engine::TouchSource::Mouse) continue;
        if (touch.phase == engine::TouchPhase::Began) TouchStarted(now);
        if (touch.phase == engine::TouchPhase::Moved ||
            touch.phase == engine::TouchPhase::Stationary)
            TouchContinues();
        return;
    }
    if (!m_DebugWithMouse) return;
    if (input.GetMouseButtonDown(0))
        TouchStarted(now);
    else if (input.GetMouseButton(0))
        TouchContinues();
}

void HoldController::TouchStarted(float startTime) {
    OnStartTouch.Raise(startTime);
}

void HoldController::TouchContinues() {
    OnContinueTouch.Raise();
}

}  // namespace game
