/*
 * Uploads straight-alpha images into an OpenGL texture as premultiplied colour. Construction
 * allocates transparent storage, Update and Clear overwrite rectangles of it, and UvOf maps pixel
 * rectangles to texture coordinates. All of the GL work needs a current context, and the uploads
 * bind this texture on whichever unit is active.
 */
#include "engine/render/texture.h"

#include <vector>

namespace engine::render {

Image Premultiplied(const Image& image) {
    Image out = image;
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        const unsigned a = out.pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: colour 3 at alpha 128 gives 511 / 255 = 2,
            // where plain division would give 1.
            out.pixels[i + c] = static_cast<std::uint8_t>((out.pixels[i + c] * a + 127) / 255);
        }
    }
    return out;
}

Texture::Texture(int width, int height)
    : m_Texture(MakeGlTexture()), m_Width(width), m_Height(height) {
    glBindTexture(GL_TEXTURE_2D, m_Texture.Get());
    std::vector<std::uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
    // Unpack alignment is context-wide state, so it is set before each upload to read the rows as
    // tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::Texture(const Image& image) : Texture(image.width, image.height) {
    Update(0, 0, image);
}

void Texture::Update(int x, int y, const Image& image) {
    if (image.Empty()) return;
    const Image pre = Premultiplied(image);
    glBindTexture(GL_TEXTURE_2D, m_Texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pre.pixels.data());
}

void Texture::Clear(const glm::ivec4& p) {
    if (p.z <= 0 || p.w <= 0) return;
    const std::vector<std::uint8_t> clear(static_cast<size_t>(p.z) * p.w * 4, 0);
    glBindTexture(GL_TEXTURE_2D, m_Texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.z, p.w, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
}

void Texture::Bind(int unit) const {
    // Leaves `unit` active, so a later Update or Clear binds its texture there.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_Texture.Get());
}

glm::vec4 Texture::UvOf(const glm::ivec4& p) const {
    const float w = static_cast<float>(m_Width);
    const float h = static_cast<float>(m_Height);
    const auto f = [](int texels) { return static_cast<float>(texels); };
    // In a 256x128 texture, the rectangle (64, 32, 32, 16) becomes (0.25, 0.25, 0.375, 0.375).
    return {f(p.x) / w, f(p.y) / h, f(p.x + p.z) / w, f(p.y + p.w) / h};
}

}  // namespace engine::render
