/*
 * Turns rectangles, images and nine-slices into a flat vertex list plus commands that each cover a
 * run of it. The Add methods drop invisible input, premultiply the colour and pass their geometry
 * to Quad, the one place that appends vertices and extends or opens a command. Drawing order is
 * kept, so only adjacent quads with the same texture merge.
 */
#include "engine/render/ui_batch.h"

#include <algorithm>

namespace engine::render {
namespace {

glm::vec4 Premultiply(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

void UiBatch::Clear() {
    m_Vertices.clear();
    m_Commands.clear();
}

void UiBatch::Quad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv,
                   glm::vec4 color, glm::vec2 center, glm::vec4 shape) {
    // Only the last command may grow, because its vertices must stay contiguous. Textures A, A, B,
    // A give three commands, with 12, 6 and 6 vertices.
    if (m_Commands.empty() || m_Commands.back().texture != texture) {
        m_Commands.push_back({texture, static_cast<std::uint32_t>(m_Vertices.size()), 0});
    }
    // Rows of the texture run top-down, the screen's y runs up: v0 goes with max.y.
    const UiVertex bl{{min.x, min.y}, {uv.x, uv.w}, color, glm::vec2(min.x, min.y) - center, shape};
    const UiVertex br{{max.x, min.y}, {uv.z, uv.w}, color, glm::vec2(max.x, min.y) - center, shape};
    const UiVertex tr{{max.x, max.y}, {uv.z, uv.y}, color, glm::vec2(max.x, max.y) - center, shape};
    const UiVertex tl{{min.x, max.y}, {uv.x, uv.y}, color, glm::vec2(min.x, max.y) - center, shape};
    // Two triangles sharing the diagonal from bl to tr, both counter-clockwise with y up.
    m_Vertices.insert(m_Vertices.end(), {bl, br, tr, bl, tr, tl});
    m_Commands.back().count += 6;
}

void UiBatch::AddShape(const Rect& rect, Color color, float radius, float feather) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    // A feather of 0 marks an image in the vertex data, so a shape must keep a positive one.
    feather = std::max(feather, 0.01f);
    const glm::vec2 half = rect.Size() * 0.5f;
    // A corner cannot exceed half the smaller side: a 40x20 rectangle allows at most 10.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const float grow = feather * 0.5f + 1.0f;  // room for the soft edge outside the rectangle
    Quad(0, rect.Min() - grow, rect.Max() + grow, glm::vec4(0.0f), Premultiply(color),
         rect.Center(), {half.x, half.y, radius, feather});
}

void UiBatch::AddImage(std::uint32_t texture, const Rect& rect, glm::vec4 uv, Color tint) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || tint.a <= 0.0f) return;
    Quad(texture, rect.Min(), rect.Max(), uv, Premultiply(tint), rect.Center(), glm::vec4(0.0f));
}

void UiBatch::AddNineSlice(std::uint32_t texture, const Rect& rect, glm::vec4 uv,
                           glm::vec2 spriteSize, float border, Color tint) {
    if (border <= 0.0f || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) {
        AddImage(texture, rect, uv, tint);
        return;
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f || tint.a <= 0.0f) return;
    const float smallSide = std::min(rect.width, rect.height);
    // The border scales with the smaller side: 16 pixels of a 64x64 sprite on a 200x32 rectangle
    // are drawn 8 wide. Capping at half that side keeps opposite borders from overlapping.
    const float drawn =
        std::min(border * smallSide / std::min(spriteSize.x, spriteSize.y), smallSide * 0.5f);
    // The border's share of the sprite, converted to the atlas range: 16 of 64 pixels covers a
    // quarter of uv.x to uv.z.
    const float du = border / spriteSize.x * (uv.z - uv.x);
    const float dv = border / spriteSize.y * (uv.w - uv.y);
    // Column and row edges on screen (left to right, bottom to top) and in the texture.
    const float xs[4] = {rect.x, rect.x + drawn, rect.x + rect.width - drawn, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + drawn, rect.y + rect.height - drawn,
                         rect.y + rect.height};
    const float us[4] = {uv.x, uv.x + du, uv.z - du, uv.z};
    const float vs[4] = {uv.w, uv.w - dv, uv.y + dv, uv.y};  // bottom of the picture first
    const glm::vec4 color = Premultiply(tint);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // When the cap applies, the middle row or column has no extent and is skipped.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // vs runs from the bottom up while Quad takes the top v first, hence row + 1 before
            // row.
            Quad(texture, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                 {us[col], vs[row + 1], us[col + 1], vs[row]}, color, rect.Center(),
                 glm::vec4(0.0f));
        }
    }
}

}  // namespace engine::render
