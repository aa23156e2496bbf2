/*
 * Each frame of the race, the first finger's position becomes a fraction of the screen width. A
 * touch that begins stores it and raises OnInitialValue; moving or resting frames raise OnSlide
 * with the scaled difference.
 */
#include "input/slide_controller.h"

#include "engine/input/input_system.h"
#include "engine/world/world.h"
#include "input/race_gate.h"

namespace game {

void SlideController::Describe(engine::TypeBuilder<SlideController>& t) {
    t.Field("m_InitialTouchPosition", &SlideController::m_InitialTouchPosition)
        .Field("m_TouchMultiplier", &SlideController::m_TouchMultiplier);
}

void SlideController::OnUpdate() {
    if (!PlayerIsRacing()) return;
    const engine::InputSnapshot& input = engine::Input(GetWorld());
    if (input.TouchCount() < 1) return;

    // Touch positions are pixels of the input's screen; the world's size stands in only when the
    // input has none yet.
    float width = input.ScreenWidth();
    if (width <= 0.0f) width = GetWorld().ScreenSize().x;
    if (width <= 0.0f) return;

    const engine::Touch& touch = input.GetTouch(0);
    const glm::vec2 normalised = touch.position / width;
    if (touch.phase == engine::TouchPhase::Began) {
        m_InitialTouchPosition = normalised;
        SetInitialValue();
    }
    // The difference is taken from the touch's start, not from the last frame, so a resting finger
    // repeats its value. On a screen 1000 pixels wide, going from x 300 to 500 gives 500 * (0.5 -
    // 0.3) = 100.
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary)
        SlideDisplacement(m_TouchMultiplier * (normalised - m_InitialTouchPosition));
}

void SlideController::SetInitialValue() {
    OnInitialValue.Raise();
}

void SlideController::SlideDisplacement(glm::vec2 displacement) {
    OnSlide.Raise(displacement);
}

}  // namespace game
