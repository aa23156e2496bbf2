#include "engine/render/screen_place.h"

#include <algorithm>

namespace engine::render {

bool ShowsOnADisplay(glm::ivec2 place, glm::ivec2 size, std::span<const DisplayBounds> displays) {
    // The top edge is what a player grabs to move a window, so that is what must be in view.
    const int needWide = std::min(size.x, 64);
    const int needHigh = std::min(size.y, 32);
    for (const DisplayBounds& display : displays) {
        const int left = std::max(place.x, display.place.x);
        const int right = std::min(place.x + size.x, display.place.x + display.size.x);
        const int top = std::max(place.y, display.place.y);
        const int bottom = std::min(place.y + needHigh, display.place.y + display.size.y);
        if (right - left >= needWide && bottom - top >= needHigh) return true;
    }
    return false;
}

}  // namespace engine::render
