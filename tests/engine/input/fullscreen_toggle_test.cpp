/*
 * Builds SDL key events by hand and checks which of them IsFullscreenToggle accepts. The table
 * pairs near misses with the accepted presses: Enter without Alt, Alt with another key, a repeat
 * and a release must all be refused.
 */
#include "engine/input/fullscreen_toggle.h"

#include <gtest/gtest.h>

#include "sdl_events.h"

namespace {

using test_input::KeyEvent;

// Works on its own copy of the event and replaces the whole modifier field, so a row's modifiers
// are exactly those passed here.
SDL_Event With(SDL_Event event, Uint16 mod) {
    event.key.keysym.mod = mod;
    return event;
}

TEST(FullscreenToggle, IsF11OrAltWithEnterPressedOnce) {
    const struct {
        const char* name;
        SDL_Event event;
        bool toggles;
    } cases[] = {
        {"F11", KeyEvent(SDL_KEYDOWN, SDLK_F11), true},
        {"F11 with Shift", With(KeyEvent(SDL_KEYDOWN, SDLK_F11), KMOD_LSHIFT), true},
        {"left Alt and Enter", With(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KMOD_LALT), true},
        {"right Alt and the keypad's Enter", With(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), KMOD_RALT),
         true},
        {"Enter alone", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), false},
        {"Ctrl and Enter", With(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KMOD_LCTRL), false},
        {"Alt and Space", With(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KMOD_LALT), false},
        {"F11 held into a repeat", KeyEvent(SDL_KEYDOWN, SDLK_F11, 1), false},
        {"F11 let go", KeyEvent(SDL_KEYUP, SDLK_F11), false},
        {"F10", KeyEvent(SDL_KEYDOWN, SDLK_F10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::IsFullscreenToggle(c.event), c.toggles) << c.name;
}

}  // namespace
