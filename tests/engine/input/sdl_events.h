/*
 * Builds SDL_Event values by hand, so a test can feed input without a window or a device. A
 * builder zeroes the event, sets its type and fills the union member that belongs to that type;
 * the down, move and up helpers mostly just choose the type. Nothing is pushed to SDL's own queue,
 * so the caller passes each event on.
 */
#pragma once

// SDL events as the platform delivers them, for feeding an InputCollector in tests.

#include <SDL.h>

namespace test_input {

inline constexpr SDL_TouchID kScreen = 7;

inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y,
                        SDL_TouchID device = kScreen) {
    // Zeroes the fields not set below, such as the timestamp and the motion deltas.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
/// Positions normalised, top-left origin, as SDL reports them.
inline SDL_Event FingerDown(SDL_FingerID id, float x = 0.5f, float y = 0.5f,
                            SDL_TouchID device = kScreen) {
    return Finger(SDL_FINGERDOWN, id, x, y, device);
}
inline SDL_Event FingerMove(SDL_FingerID id, float x, float y, SDL_TouchID device = kScreen) {
    return Finger(SDL_FINGERMOTION, id, x, y, device);
}
inline SDL_Event FingerUp(SDL_FingerID id, float x = 0.5f, float y = 0.5f,
                          SDL_TouchID device = kScreen) {
    return Finger(SDL_FINGERUP, id, x, y, device);
}

/// Positions in window points, top-left origin.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                             Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID here; pass that to
    // imitate one.
    e.button.which = which;
    e.button.button = button;
    // Derived from the type, so the two cannot disagree.
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
inline SDL_Event MouseDown(int x = 10, int y = 10, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
    return MouseButton(SDL_MOUSEBUTTONDOWN, x, y, button, which);
}
inline SDL_Event MouseUp(int x = 10, int y = 10, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    return MouseButton(SDL_MOUSEBUTTONUP, x, y, button, which);
}
inline SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A nonzero repeat marks the event as auto-repeat of a held key, not a new press.
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}
inline SDL_Event WillEnterBackground() {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    return e;
}

}  // namespace test_input
