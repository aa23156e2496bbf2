/*
 * Decides which two files the regular and bold faces are read from, trying a named folder, then
 * fontconfig, then the fallback folder. FindFontFiles works only from the folder passed to it; the
 * one kept by SetFontFolder reaches it when a caller hands over FontFolder().
 */
#include "engine/render/font_files.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <memory>
#include <optional>
#include <string_view>

namespace engine::render {
namespace {

// The one stored folder, built on first use. FontFolder hands out a reference to it, so a later
// SetFontFolder changes what holders of that reference see.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

#if !defined(__EMSCRIPTEN__)
constexpr const char* kFamily = "DejaVu Sans";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's file for the family at `weight`, when its best match is that family and not a
// substitute for it.
std::optional<std::filesystem::path> Match(FcConfig* config, int weight) {
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern already completed by the configuration's rules and then by the
    // defaults, in this order.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config, wanted.get(), &result));
    if (found == nullptr || result != FcResultMatch) return std::nullopt;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int foundWeight = 0;
    // Both strings belong to `found` and die with it, so the path returned at the end has to be a
    // copy.
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &foundWeight) != FcResultMatch) {
        return std::nullopt;
    }
    // fontconfig answers with the nearest font it has, even one of another family or weight. With
    // only the regular face installed, a request for bold could return the regular file, which
    // this turns down.
    if (std::string_view(reinterpret_cast<const char*>(family)) != kFamily ||
        foundWeight != weight) {
        return std::nullopt;
    }
    return std::filesystem::path(reinterpret_cast<const char*>(file));
}

// A configuration of its own, destroyed after, rather than fontconfig's process-wide one, which
// lives until exit.
std::optional<FontFiles> FromFontconfig() {
    // Loading scans the configured fonts, so one configuration serves both look-ups. It can be
    // destroyed before the results are used because they hold paths of their own.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    auto regular = Match(config, FC_WEIGHT_REGULAR);
    auto bold = Match(config, FC_WEIGHT_BOLD);
    FcConfigDestroy(config);
    // Both faces or neither: a lone match is dropped so that the pair comes from a single source.
    if (!regular || !bold) return std::nullopt;
    return FontFiles{*regular, *bold, "fontconfig"};
}
#else
// The browser's page packs the faces where the fallback folder is, and has no fontconfig.
std::optional<FontFiles> FromFontconfig() {
    return std::nullopt;
}
#endif

}  // namespace

FontFiles FindFontFiles(const std::filesystem::path& folder) {
    if (!folder.empty()) {
        return {folder / "DejaVuSans.ttf", folder / "DejaVuSans-Bold.ttf", "the font folder"};
    }
    if (auto found = FromFontconfig()) return *found;
    const std::filesystem::path fallback(kFallbackFontFolder);
    return {fallback / "DejaVuSans.ttf", fallback / "DejaVuSans-Bold.ttf", "the fallback folder"};
}

void SetFontFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& FontFolder() {
    return Folder();
}

}  // namespace engine::render
