#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

/// A screen rectangle in pixels; `x`, `y` is its lower-left corner (screen origin lower-left).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 Size() const { return {width, height}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    /// The rectangle of the given size centred on `center`.
    static Rect Centered(glm::vec2 center, glm::vec2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
};

}  // namespace engine::render
