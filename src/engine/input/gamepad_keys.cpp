/*
 * Translates controller buttons and the left stick's horizontal axis into SDL key events, handed
 * to `send` before Translate returns. Buttons need no memory; the stick's last direction is kept
 * in m_Stick, so events go out only when it changes.
 */
#include "engine/input/gamepad_keys.h"

#include <cmath>

namespace engine {
namespace {

SDL_Event KeyEvent(bool down, SDL_Keycode key) {
    // Zeroing leaves `repeat` at 0; InputCollector drops key events with any other value.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Keycode KeyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return SDLK_SPACE;
        case SDL_CONTROLLER_BUTTON_B:
            return SDLK_AC_BACK;
        case SDL_CONTROLLER_BUTTON_START:
            return SDLK_ESCAPE;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return SDLK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return SDLK_RIGHT;
        default:
            return SDLK_UNKNOWN;
    }
}

}  // namespace

bool GamepadKeys::Translate(const SDL_Event& event,
                            const std::function<void(const SDL_Event&)>& send) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const SDL_Keycode key = KeyForButton(event.cbutton.button);
            if (key != SDLK_UNKNOWN) send(KeyEvent(event.type == SDL_CONTROLLERBUTTONDOWN, key));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
            const float x = static_cast<float>(event.caxis.value) / 32767.0f;
            int stick = m_Stick;
            // Between kRelease and kPress neither line applies and the direction stays: 0.4 from
            // rest presses nothing, but after 0.6 it keeps Right pressed.
            if (std::abs(x) >= kPress) stick = x > 0.0f ? 1 : -1;
            if (std::abs(x) < kRelease) stick = 0;
            if (stick == m_Stick) return true;
            // A stick thrown straight across lets go of the old key before pressing the other.
            if (m_Stick != 0) send(KeyEvent(false, m_Stick > 0 ? SDLK_RIGHT : SDLK_LEFT));
            if (stick != 0) send(KeyEvent(true, stick > 0 ? SDLK_RIGHT : SDLK_LEFT));
            m_Stick = stick;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
