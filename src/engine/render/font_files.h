#pragma once

#include <filesystem>
#include <string>

namespace engine::render {

/// Where the game's two faces, DejaVu Sans and DejaVu Sans Bold, are read from, and how they
/// were found (for the log and for errors).
struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
    /// "the font folder", "fontconfig" or "the fallback folder".
    std::string foundThrough;
};

/// Debian's folder of the DejaVu faces, the last place looked in.
inline constexpr const char* kFallbackFontFolder = "/usr/share/fonts/truetype/dejavu";

/// The faces' files: DejaVuSans.ttf and DejaVuSans-Bold.ttf in `folder` when it is not empty;
/// else the files fontconfig has for the two faces, when it has them as DejaVu Sans itself (a
/// stand-in face would lay every text of the game out differently); else the fallback folder's.
/// Nothing is opened or checked here beyond fontconfig's own look-up.
FontFiles FindFontFiles(const std::filesystem::path& folder);

/// The folder the app names for the fonts (from its environment variable), which renderers
/// created afterwards read their faces from; empty, the default, finds them as FindFontFiles
/// says.
void SetFontFolder(std::filesystem::path folder);
const std::filesystem::path& FontFolder();

}  // namespace engine::render
