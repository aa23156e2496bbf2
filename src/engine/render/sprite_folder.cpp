/*
 * Loads the .png files lying directly in a folder as sprites named by file stem, in path order,
 * and gives up the whole list when one of them fails to load.
 */
#include "engine/render/sprite_folder.h"

#include <algorithm>

namespace engine::render {

std::optional<std::vector<NamedSprite>> LoadSpriteFolder(const std::filesystem::path& folder,
                                                         std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // A folder that cannot be opened yields no entries, so only ec tells it from an empty one,
    // which returns an empty list.
    if (ec) {
        error = folder.string() + ": the sprite folder cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Sorted, so the atlas is packed the same way on every machine.
    std::sort(files.begin(), files.end());
    std::vector<NamedSprite> sprites;
    for (const std::filesystem::path& file : files) {
        std::optional<Image> image = LoadPng(file, error);
        if (!image) return std::nullopt;
        sprites.push_back({file.stem().string(), std::move(*image), 0});
    }
    return sprites;
}

}  // namespace engine::render
