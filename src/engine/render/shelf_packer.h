#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>

namespace engine::render {

/// Places rectangles in an atlas row by row ("shelves"). Cheap, and good enough for UI pictures
/// and text of similar heights. Coordinates are pixels from the atlas's top-left corner.
class ShelfPacker {
public:
    ShelfPacker(int width, int height, int padding);

    /// A free spot (x, y, width, height) for a w x h picture, or none when the atlas is full.
    std::optional<glm::ivec4> Allocate(int w, int h);
    /// Forgets everything placed below row `top` (everything at 0), keeping what lies above.
    void ResetBelow(int top);
    /// The first row that nothing has been placed on yet.
    int UsedHeight() const { return m_ShelfY + m_ShelfHeight; }
    glm::ivec2 Size() const { return {m_Width, m_Height}; }

private:
    int m_Width;
    int m_Height;
    int m_Padding;
    int m_ShelfY = 0;
    int m_ShelfHeight = 0;
    int m_CursorX = 0;
};

}  // namespace engine::render
