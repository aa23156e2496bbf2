/*
 * Translates keys and mouse buttons between SDL's codes and the engine's own, in both directions,
 * with plain switches and no state. Incoming key codes map many to one, while the way back picks a
 * single code, one that reads in again as the same key. Incoming codes without a counterpart give
 * an empty optional or -1.
 */
#include "engine/input/sdl_keys.h"

namespace engine {

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
        case SDLK_a:
            return Key::Left;
        case SDLK_RIGHT:
        case SDLK_d:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return std::nullopt;
    }
}

SDL_Keycode SdlKeyFor(Key key) {
    switch (key) {
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        case Key::Space:
            return SDLK_SPACE;
        case Key::Return:
            return SDLK_RETURN;
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Back:
            return SDLK_AC_BACK;
        case Key::Tab:
            return SDLK_TAB;
        // Count is no real key and gives SDLK_UNKNOWN, which KeyFromSdl turns into nothing.
        case Key::Count:
            break;
    }
    return SDLK_UNKNOWN;
}

// SDL numbers middle 2 and right 3, so SDL's 2 stays 2 while its 3 becomes 1.
int PointerButtonFromSdl(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

Uint8 SdlPointerButton(int button) {
    switch (button) {
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

}  // namespace engine
