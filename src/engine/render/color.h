#pragma once

#include <cstdint>
#include <glm/vec4.hpp>

namespace engine::render {

/// A linear RGBA colour, each channel 0..1 (alpha 1 is opaque).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// A colour from 0xRRGGBB, as designers write them, with the given alpha.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine::render
