#pragma once

#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine::render {

/// A picture the UI refers to by name, with the width in pixels of its border that stays
/// unstretched when the sprite is drawn larger (0 stretches the whole picture).
struct NamedSprite {
    std::string name;
    Image image;
    int border = 0;
};

/// The sprites drawn in code, anti-aliased from signed distances: "RoundedButton" (white,
/// nine-sliced, so tint it), "Circle", "Ring", "SoftDot", "Coin" (gold), "VibrationOn",
/// "VibrationOff", "SoundOn", "SoundOff", "MusicOn", "MusicOff", "Play", "Restart", "Star" and
/// "Pill". White sprites are meant to be tinted.
std::vector<NamedSprite> BuildBuiltinSprites();

}  // namespace engine::render
