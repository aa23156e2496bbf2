#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// Where a touch is in its life. A touch shows `Began` in exactly one frame and ends with exactly
/// one frame of `Ended` or `Canceled`, after which it leaves the list.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// What made a touch: a finger on a touch screen, the left mouse button standing in for one (a
/// component's mouse debug switch decides whether it counts), or the keyboard or a gamepad
/// moving a finger of their own.
enum class TouchSource { Finger, Mouse, Keys };

/// One finger (or the mouse standing in for one) as seen in one frame.
struct Touch {
    /// Small id that stays with the finger while it is down: the lowest id not in use when it
    /// went down (0 for a lone finger), reused once that finger is gone.
    int fingerId = -1;
    /// Pixels, origin at the lower-left corner of the screen, x right, y up.
    glm::vec2 position{0.0f};
    /// Pixels moved since the previous frame; zero in the `Began` frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
    TouchSource source = TouchSource::Finger;
    /// It began over a live interface element (a button): it belongs to the interface for its
    /// whole life, and the game's view of the input leaves it out.
    bool onInterface = false;
};

}  // namespace engine
