/*
 * Opens the two faces through SDL2_ttf, measures lines of text and renders them to RGBA images.
 * Create has to open both files before a library is handed out; after that Measure and Render get
 * their fonts from Font, which opens each weight and size once and keeps it until the destructor.
 * Those cached fonts are shared and briefly altered by Render, and nothing here locks them.
 */
#include "engine/render/font_library.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log/log.h"

namespace engine::render {
namespace {}  // namespace

std::unique_ptr<FontLibrary> FontLibrary::Create(const FontFiles& files, std::string& error) {
    // The private constructor rules out make_unique. From here on, an early return lets the
    // destructor undo whatever has been started.
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    if (TTF_Init() != 0) {
        error = fmt::format("cannot start SDL2_ttf: {}", TTF_GetError());
        return nullptr;
    }
    library->m_TtfInitialised = true;
    for (int i = 0; i < 2; ++i) {
        library->m_Paths[i] = i == 0 ? files.regular : files.bold;
        TTF_Font* probe = TTF_OpenFont(library->m_Paths[i].string().c_str(), 16);
        if (probe == nullptr) {
            error = fmt::format(
                "cannot open the font '{}', found through {} ({}); install Debian's "
                "fonts-dejavu-core, or name a font folder holding DejaVuSans.ttf and "
                "DejaVuSans-Bold.ttf",
                library->m_Paths[i].string(), files.foundThrough, TTF_GetError());
            return nullptr;
        }
        // The probe stays in the cache as the 16 px font of its weight, and the destructor closes
        // it with the rest.
        library->m_Fonts[{i, 16}] = probe;
    }
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : m_Fonts)
        TTF_CloseFont(font);
    if (m_TtfInitialised) TTF_Quit();
}

TTF_Font* FontLibrary::Font(FontWeight weight, int pixelSize) {
    // Clamping before the key is made lets out-of-range sizes share an entry: 2 and 4 both use the
    // 4 px font.
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::make_tuple(static_cast<int>(weight), pixelSize);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(m_Paths[static_cast<int>(weight)].string().c_str(), pixelSize);
    // A failure is not cached, so the next request tries the file again and logs again.
    if (font == nullptr) {
        Log::Error("cannot open the font '{}' at {} px: {}",
                   m_Paths[static_cast<int>(weight)].string(), pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_Fonts[key] = font;
    return font;
}

glm::ivec2 FontLibrary::Measure(std::string_view text, int pixelSize, FontWeight weight) {
    TTF_Font* font = Font(weight, pixelSize);
    if (font == nullptr) return {0, 0};
    int w = 0;
    // Empty text keeps this line height with a width of 0; other text has both values overwritten
    // below.
    int h = TTF_FontHeight(font);
    if (!text.empty()) {
        const std::string copy(text);  // SDL2_ttf wants a terminated string
        TTF_SizeUTF8(font, copy.c_str(), &w, &h);
    }
    return {w, h};
}

std::optional<Image> FontLibrary::Render(std::string_view text, int pixelSize, FontWeight weight,
                                         int outline) {
    if (text.empty()) return std::nullopt;
    TTF_Font* font = Font(weight, pixelSize);
    if (font == nullptr) return std::nullopt;
    const std::string copy(text);
    // The outline is a property of the font object; set it only around this one rendering.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, copy.c_str(), SDL_Color{255, 255, 255, 255});
    // Measure uses the same cached font, and an outline left on it would enlarge later sizes.
    if (outline > 0) TTF_SetFontOutline(font, 0);
    if (rendered == nullptr) {
        Log::Warning("cannot render the text '{}': {}", copy, TTF_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, as Image stores
    // them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return std::nullopt;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied singly because a surface's pitch may exceed width * 4, while Image has no
    // padding: 3 pixels take 12 bytes there even if the surface spends 16.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::render
