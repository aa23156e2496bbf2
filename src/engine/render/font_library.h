#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/font_files.h"
#include "engine/render/image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

enum class FontWeight { Regular, Bold };

/// The game's two TTF faces (DejaVu Sans and DejaVu Sans Bold) opened at the pixel sizes asked
/// for, through SDL2_ttf. Owns SDL2_ttf's initialisation and every opened font.
class FontLibrary {
public:
    /// Checks both font files can be opened; null with an error naming the missing file.
    static std::unique_ptr<FontLibrary> Create(const FontFiles& files, std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Width and height in pixels of one line of UTF-8 `text` (height is the font's line height).
    glm::ivec2 Measure(std::string_view text, int pixelSize, FontWeight weight);
    /// `text` in white on transparent, with a ring `outline` pixels wide around the glyphs when
    /// `outline` > 0 (drawn in white too; tint it). Empty for empty text or a rendering error.
    std::optional<Image> Render(std::string_view text, int pixelSize, FontWeight weight,
                                int outline);

private:
    FontLibrary() = default;
    TTF_Font* Font(FontWeight weight, int pixelSize);

    std::filesystem::path m_Paths[2];
    std::map<std::tuple<int, int>, TTF_Font*> m_Fonts;
    bool m_TtfInitialised = false;
};

}  // namespace engine::render
