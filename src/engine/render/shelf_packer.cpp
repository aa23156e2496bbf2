/*
 * Hands out spots from left to right on the current shelf and opens a new shelf below it when a
 * row is full.
 */
#include "engine/render/shelf_packer.h"

#include <algorithm>

namespace engine::render {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : m_Width(width), m_Height(height), m_Padding(padding) {}

std::optional<glm::ivec4> ShelfPacker::Allocate(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    // Padding is reserved on the right and bottom only: 30x10 with padding 2 takes 32x12, yet the
    // returned spot stays 30x10.
    const int pw = w + m_Padding;
    const int ph = h + m_Padding;
    if (pw > m_Width || ph > m_Height) return std::nullopt;
    if (m_CursorX + pw > m_Width) {
        // Start a new shelf under the current one.
        m_ShelfY += m_ShelfHeight;
        m_ShelfHeight = 0;
        m_CursorX = 0;
    }
    if (m_ShelfY + ph > m_Height) return std::nullopt;
    const glm::ivec4 spot(m_CursorX, m_ShelfY, w, h);
    m_CursorX += pw;
    m_ShelfHeight = std::max(m_ShelfHeight, ph);
    return spot;
}

void ShelfPacker::ResetBelow(int top) {
    m_ShelfY = std::clamp(top, 0, m_Height);
    m_ShelfHeight = 0;
    m_CursorX = 0;
}

}  // namespace engine::render
