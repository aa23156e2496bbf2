#pragma once

#include <SDL.h>

#include <functional>

namespace engine {

/// Turns a game controller's events (SDL's game controller layout) into the key events the
/// keyboard would send: the left stick and the d-pad press Left and Right, A presses Space (a
/// tap), Start presses Escape (pause), B presses Back. What it sends goes to the collector like
/// a key's, so a recording holds keys and replays without the gamepad.
class GamepadKeys {
public:
    /// The stick's share of its travel past which it presses a key, and back below which it
    /// lets go (a little less, so a stick resting near the line does not flicker).
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.35f;

    /// Sends the key events `event` stands for (none for anything but a controller's axis and
    /// buttons); true when it was a controller event.
    bool Translate(const SDL_Event& event, const std::function<void(const SDL_Event&)>& send);

private:
    int m_Stick = 0;  // -1 left, 0 none, 1 right
};

}  // namespace engine
