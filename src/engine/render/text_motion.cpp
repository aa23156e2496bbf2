#include "engine/render/text_motion.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::render {
namespace {

// How far ahead of a growing text its picture is made: an entrance overshoots its size a little
// before settling, and three pictures take one from a few pixels to a title's size.
constexpr float kGrowAhead = 1.5f;

TextMotion::Raster Scaled(int size, int outline, float factor) {
    const int scaled = std::max(1, static_cast<int>(std::ceil(static_cast<float>(size) * factor)));
    const int rim = outline > 0
                        ? std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) *
                                                                   static_cast<float>(scaled) /
                                                                   static_cast<float>(size))))
                        : 0;
    return {scaled, rim};
}

}  // namespace

TextMotion::Raster TextMotion::Pick(std::string_view text, FontWeight weight, int size, int outline,
                                    std::uint64_t frame) {
    const std::size_t key =
        std::hash<std::string_view>{}(text) ^ (static_cast<std::size_t>(weight) << 8);
    Record& r = m_Records[key % m_Records.size()];
    if (r.key != key) r = Record{key};
    if (r.frame == frame && r.size != size) r.shared = true;
    if (r.frame + 1 == frame) {
        r.held = size == r.size ? r.held + 1 : 0;
    } else if (r.frame != frame) {
        r.held = kHoldFrames;  // not drawn last frame: not moving
    }
    // Sizes are whole pixels, so a slow move holds each for a frame or two: only a size kept
    // this long is where the move ended.
    const bool sharp = r.shared || r.raster.size == 0 || r.held >= kHoldFrames;
    if (sharp) {
        r.raster = {size, outline};
    } else if (size > r.raster.size) {
        r.raster = Scaled(size, outline, kGrowAhead);
    } else if (size * 2 < r.raster.size) {
        r.raster = {size, outline};
    }
    r.frame = frame;
    r.size = size;
    return r.raster;
}

}  // namespace engine::render
