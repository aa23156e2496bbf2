#include "input/swipe_controller.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input_system.h"
#include "engine/world/world.h"

namespace game {

void SwipeController::Describe(engine::TypeBuilder<SwipeController>& t) {
    t.Field("m_DebugWithArrowKeys", &SwipeController::m_DebugWithArrowKeys);
}

namespace {

// The clock and the positions arrive rounded (a float clock summed from frame times, pixels
// divided by the width): a flick of exactly the limits must not land beyond them by that alone.
constexpr float kTimeSlack = 1e-4f;      // seconds, far below a frame
constexpr float kDistanceSlack = 1e-5f;  // screen widths, far below a pixel

}  // namespace

void SwipeController::SwipeCheck() {
    const engine::InputSnapshot& input = engine::Input(GetWorld());
    // The mouse is one of the desktop's stand-ins for a finger, as the arrow keys are: the
    // debug switch lets both in or neither. The keys' own fingers are left out: the arrows that
    // move them are read as swipes below.
    const engine::TouchSource source =
        input.TouchCount() > 0 ? input.GetTouch(0).source : engine::TouchSource::Keys;
    const bool counts = source == engine::TouchSource::Finger ||
                        (source == engine::TouchSource::Mouse && m_DebugWithArrowKeys);
    if (counts) {
        float width = input.ScreenWidth();
        if (width <= 0.0f) width = GetWorld().ScreenSize().x;
        // Real time: slow motion must not make a slow drag count as a flick.
        const auto now = static_cast<float>(GetWorld().GetClock().UnscaledTime());
        const engine::Touch& touch = input.GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            m_StartPos = touch.position / width;
            m_StartTime = now;
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            // A rejected touch ends the whole pass: the arrow keys wait for the next frame.
            if (now - m_StartTime > MAX_SWIPE_TIME + kTimeSlack) return;
            const glm::vec2 d = touch.position / width - m_StartPos;
            if (glm::length(d) < MIN_SWIPE_DISTANCE - kDistanceSlack) return;
            // A perfect diagonal goes to the vertical axis.
            if (std::abs(d.x) > std::abs(d.y))
                Swiped(d.x > 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0));
            else
                Swiped(d.y > 0.0f ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0));
        }
    }
    if (!m_DebugWithArrowKeys) return;
    if (input.GetKeyDown(engine::Key::Down))
        Swiped({0, -1, 0});
    else if (input.GetKeyDown(engine::Key::Up))
        Swiped({0, 1, 0});
    else if (input.GetKeyDown(engine::Key::Right))
        Swiped({1, 0, 0});
    else if (input.GetKeyDown(engine::Key::Left))
        Swiped({-1, 0, 0});
}

void SwipeController::Swiped(glm::vec3 swipeDirection) {
    OnSwipe.Raise({swipeDirection.x, swipeDirection.y});
}

}  // namespace game
