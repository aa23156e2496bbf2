#pragma once

#include <vector>

#include "engine/render/builtin_sprites.h"

namespace icons {

/// The game's icons as the interface names them, 128 pixels square, anti-aliased from signed
/// distances: "Coin" (gold), "VibrationOn", "VibrationOff", "SoundOn", "SoundOff", "MusicOn",
/// "MusicOff", "Play", "Restart", "Star", "Pause" and "Hand". White icons are meant to be
/// tinted.
std::vector<engine::render::NamedSprite> DrawGameIcons();

}  // namespace icons
