#pragma once

#include <cstdint>

namespace engine::render {

/// A mesh the renderer holds; 0 is no mesh. Built-in kinds and added meshes get their own ids.
struct MeshId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(MeshId, MeshId) = default;
};

/// A UI picture the renderer holds (a built-in sprite or a loaded PNG); 0 is no sprite.
struct SpriteId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SpriteId, SpriteId) = default;
};

/// How a mesh is drawn; combine with `|`.
enum class DrawFlags : std::uint32_t {
    None = 0,
    CastShadow = 1u << 0,     ///< Puts a soft blob shadow on the receiver below it.
    ReceiveShadow = 1u << 1,  ///< Its top is ground that blob shadows land on.
    Unlit = 1u << 2,          ///< Flat colour, no light or fog (markers, glows).
};

constexpr DrawFlags operator|(DrawFlags a, DrawFlags b) {
    return static_cast<DrawFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(DrawFlags set, DrawFlags flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

}  // namespace engine::render
