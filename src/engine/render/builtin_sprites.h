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

/// The generic shapes every game gets, drawn in code and anti-aliased from signed distances, all
/// white so they are tinted: "RoundedButton" and "Pill" (nine-sliced), "Circle", "Ring" and
/// "SoftDot". A game's own pictures come from its content (RendererOptions::sprites).
std::vector<NamedSprite> BuildBuiltinSprites();

}  // namespace engine::render
