/*
 * Recognises the fullscreen keys in one SDL event, checking its type first because SDL_Event is a
 * union.
 */
#include "engine/input/fullscreen_toggle.h"

namespace engine {

bool IsFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace engine
