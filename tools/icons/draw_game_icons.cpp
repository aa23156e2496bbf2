// Draws the game's icons into the content's sprite folder, or checks that the folder holds them.
//
//   hoop_draw_game_icons DIR            writes DIR/NAME.png for every icon
//   hoop_draw_game_icons --check DIR    exit 1, naming each, if a picture in DIR differs from
//                                       what is drawn here or is missing

#include <cstdio>
#include <filesystem>
#include <string>

#include "game_icons.h"

namespace {

int Write(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const engine::render::NamedSprite& icon : icons::DrawGameIcons()) {
        std::string error;
        if (!engine::render::SavePng(icon.image, folder / (icon.name + ".png"), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int Check(const std::filesystem::path& folder) {
    int differing = 0;
    for (const engine::render::NamedSprite& icon : icons::DrawGameIcons()) {
        const std::filesystem::path path = folder / (icon.name + ".png");
        std::string error;
        const auto saved = engine::render::LoadPng(path, error);
        if (!saved) {
            std::printf("%s\n", error.c_str());
            ++differing;
        } else if (saved->width != icon.image.width || saved->height != icon.image.height ||
                   saved->pixels != icon.image.pixels) {
            std::printf(
                "%s: differs from the %s icon this tool draws; draw them again with "
                "tools/icons\n",
                path.string().c_str(), icon.name.c_str());
            ++differing;
        }
    }
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 3 && first == "--check") return Check(argv[2]);
    if (argc == 2 && first != "--check") return Write(first);
    std::fprintf(stderr, "usage: %s DIR | --check DIR\n", argv[0]);
    return 2;
}
