#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine::render {

/// A vertex of the UI pass. `shape` is (half width, half height, corner radius, feather) of a
/// rounded rectangle measured from `local`; a feather of 0 samples the texture instead.
struct UiVertex {
    glm::vec2 position{0.0f};  ///< pixels, lower-left origin
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  ///< premultiplied
    glm::vec2 local{0.0f};  ///< pixels from the shape's centre
    glm::vec4 shape{0.0f};
};

/// A run of vertices drawn with one texture, or a run of shapes (texture 0).
struct UiCommand {
    std::uint32_t texture = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;

    bool Shapes() const { return texture == 0; }
};

/// Collects one frame's UI quads in drawing order and merges neighbours of a kind into one
/// draw: images that share a texture, or shapes. Shapes (drawn by a signed-distance function)
/// and images have programs of their own, so a software renderer runs neither's work for the
/// other's pixels.
class UiBatch {
public:
    void Clear();
    /// A rectangle with rounded corners (`radius` pixels) and edges softened over `feather`
    /// pixels (1 for crisp anti-aliasing, more for glows and drop shadows).
    void AddShape(const Rect& rect, Color color, float radius, float feather);
    /// `rect` filled with the texture's `uv` (u0, v0 top, u1, v1 bottom) times `tint`.
    void AddImage(std::uint32_t texture, const Rect& rect, glm::vec4 uv, Color tint);
    /// Like AddImage, but the outer `border` pixels of a `spriteSize` picture keep their shape
    /// (corners unstretched, edges stretched one way), scaled with the smaller side of `rect`.
    void AddNineSlice(std::uint32_t texture, const Rect& rect, glm::vec4 uv, glm::vec2 spriteSize,
                      float border, Color tint);

    const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
    const std::vector<UiCommand>& Commands() const { return m_Commands; }
    size_t QuadCount() const { return m_Vertices.size() / 6; }

private:
    void Quad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color,
              glm::vec2 center, glm::vec4 shape);

    std::vector<UiVertex> m_Vertices;
    std::vector<UiCommand> m_Commands;
};

}  // namespace engine::render
