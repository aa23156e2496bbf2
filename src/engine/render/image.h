#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace engine::render {

/// An 8-bit RGBA picture, rows stored top row first (as PNG files and UI textures are).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes.

    static Image Filled(int width, int height, Color color);
    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y counted from the top, as 0..1 colour.
    Color At(int x, int y) const;
    void Set(int x, int y, Color color);
    /// Reverses the row order (GL reads frames bottom row first).
    void FlipVertically();
};

/// Writes `image` as a PNG; false with a reason naming the file in `error` on failure.
bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error);
/// Reads a PNG (or any stb-readable picture) as RGBA; empty with a reason in `error` on failure.
std::optional<Image> LoadPng(const std::filesystem::path& path, std::string& error);

}  // namespace engine::render
