#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/key.h"

namespace engine {

/// Our key for an SDL key code, or nothing for keys the game does not read.
std::optional<Key> KeyFromSdl(SDL_Keycode code);
/// The SDL key code that produces `key` (what a scripted key press sends).
SDL_Keycode SdlKeyFor(Key key);
/// Our pointer button (0 left, 1 right, 2 middle) for an SDL mouse button; -1 for the others.
int PointerButtonFromSdl(Uint8 sdlButton);
/// The SDL mouse button of pointer button `button` (0 left, 1 right, 2 middle).
Uint8 SdlPointerButton(int button);

}  // namespace engine
