#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/builtin_sprites.h"

namespace engine::render {

/// Every PNG in `folder` as a sprite named after its file (`Coin.png` is "Coin"), in the order
/// of their names, none nine-sliced: a game's pictures for RendererOptions::sprites. None, with
/// the file and the reason in `error`, when the folder or a picture in it cannot be read.
std::optional<std::vector<NamedSprite>> LoadSpriteFolder(const std::filesystem::path& folder,
                                                         std::string& error);

}  // namespace engine::render
