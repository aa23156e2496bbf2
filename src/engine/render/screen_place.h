#pragma once

#include <glm/vec2.hpp>
#include <span>

namespace engine::render {

/// A display's area on the desktop, in points.
struct DisplayBounds {
    glm::ivec2 place;
    glm::ivec2 size;
};

/// Whether a window whose top left corner is at `place`, `size` points big, would show enough of
/// its top on one of `displays` to be seen and dragged: a strip of its top edge at least 64
/// points wide (or the whole width of a narrower window) and 32 high. A place remembered from a
/// display that is gone fails, so the window can be centred instead of opening out of reach.
bool ShowsOnADisplay(glm::ivec2 place, glm::ivec2 size, std::span<const DisplayBounds> displays);

}  // namespace engine::render
