#pragma once

#include <SDL.h>

namespace engine {

/// Whether `event` is the desktop's key for fullscreen on and off: F11, or Alt with Enter (the
/// keypad's too), pressed, not held down into a repeat. The window's owner acts on it and hands
/// the event to nobody else, so a toggle is never also a tap on Enter.
bool IsFullscreenToggle(const SDL_Event& event);

}  // namespace engine
