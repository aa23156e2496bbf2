/*
 * Stores three process-wide SDL hints as strings, so one call serves the whole program.
 */
#include "engine/input/sdl_input_hints.h"

#include <SDL.h>

namespace engine {

void ApplyInputHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

}  // namespace engine
