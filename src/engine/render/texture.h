#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_handle.h"
#include "engine/render/image.h"

namespace engine::render {

/// An RGBA texture holding premultiplied colour (so edges blend without dark fringes), sampled
/// linearly and clamped at its edges.
class Texture {
public:
    /// An empty (transparent) texture of the given size in pixels.
    Texture(int width, int height);
    /// A texture showing `image` (straight alpha; premultiplied on upload).
    explicit Texture(const Image& image);

    /// Replaces the pixels at `x`, `y` (from the top-left) with `image`.
    void Update(int x, int y, const Image& image);
    /// Makes the pixel rectangle (x, y, w, h) from the top-left transparent.
    void Clear(const glm::ivec4& pixels);
    void Bind(int unit = 0) const;
    GLuint Name() const { return m_Texture.Get(); }
    glm::ivec2 Size() const { return {m_Width, m_Height}; }
    /// Texture coordinates (u0, v0, u1, v1) of a pixel rectangle (x, y, w, h) from the top-left.
    glm::vec4 UvOf(const glm::ivec4& pixels) const;

private:
    GlTexture m_Texture;
    int m_Width = 0;
    int m_Height = 0;
};

/// A copy of `image` with each colour multiplied by its alpha.
Image Premultiplied(const Image& image);

}  // namespace engine::render
