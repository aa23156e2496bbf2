#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/key.h"

namespace engine {

/// Our key for an SDL key code, or nothing for keys the game does not read.
std::optional<Key> KeyFromSdl(SDL_Keycode code);
/// The SDL key code that produces `key` (what a scripted key press sends).
SDL_Keycode SdlKeyFor(Key key);

}  // namespace engine
