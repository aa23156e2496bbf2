/*
 * Creates, reads, edits and flips pictures stored as gapless rows of four bytes per pixel, in R,
 * G, B, A order, and moves them to and from PNG files through stb. Colours are floats from 0 to 1
 * outside and bytes inside. File errors come back as a false or empty result with a message in
 * `error`.
 */
#include "engine/render/image.h"

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Clamps first, so 1.2 becomes 255 instead of wrapping, then rounds: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image Image::Filled(int width, int height, Color color) {
    Image image;
    // A negative size becomes 0, which yields a picture without pixels.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                  ToByte(color.a)};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = rgba[i % 4];
    return image;
}

Color Image::At(int x, int y) const {
    // The point must lie inside the picture. With width 10, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
            pixels[i + 3] / 255.0f};
}

void Image::Set(int x, int y, Color color) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = ToByte(color.a);
}

void Image::FlipVertically() {
    const size_t stride = static_cast<size_t>(width) * 4;
    // The rows meet in the middle: with height 5, rows 0 and 4 swap, then 1 and 3, and row 2
    // stays. Height 0 starts with bottom at -1, so nothing runs.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    if (image.Empty()) {
        error = fmt::format("cannot write '{}': the picture is empty", path.string());
        return false;
    }
    if (path.has_parent_path()) {
        // Passing `ec` keeps a failure here from throwing; if the folder is missing, the write
        // below fails and reports it.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                       image.width * 4) == 0) {
        error = fmt::format("cannot write the PNG file '{}'", path.string());
        return false;
    }
    return true;
}

std::optional<Image> LoadPng(const std::filesystem::path& path, std::string& error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks stb for RGBA whatever channels the file has, which the w * h * 4 copy below
    // relies on.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = fmt::format("cannot read the picture '{}': {}", path.string(),
                            stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    // The buffer belongs to stb and can be freed now that the pixels are copied.
    stbi_image_free(data);
    return image;
}

}  // namespace engine::render
