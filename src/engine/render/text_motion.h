#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/font_library.h"

namespace engine::render {

/// The size a line of text was last drawn at, so a text whose size changes from frame to frame
/// (a button's press, a title's entrance) is drawn from a picture it already has instead of
/// being rasterised again at every size it passes through. The picture is never blown up (its
/// pixels and a rim as thick as its small letters would show) nor shrunk to less than half (its
/// strokes would break up): a growing text is rasterised ahead of its size, so an entrance from
/// nothing costs a few pictures. A fixed table: two texts sharing a slot only cost each other
/// that shortcut.
class TextMotion {
public:
    /// The size and outline to rasterise at.
    struct Raster {
        int size;
        int outline;
    };

    /// What to rasterise a text at that is drawn at `size` pixels with an `outline` pixels wide
    /// this frame (frame numbers count up by one per drawn frame).
    Raster Pick(std::string_view text, FontWeight weight, int size, int outline,
                std::uint64_t frame);

private:
    /// Frames a size must hold before the text is drawn sharp at it.
    static constexpr int kHoldFrames = 8;
    struct Record {
        std::size_t key = 0;
        std::uint64_t frame = 0;
        int size = 0;
        int held = 0;
        Raster raster{0, 0};
        /// Drawn at two sizes in one frame (the same words in two places): always sharp.
        bool shared = false;
    };
    std::array<Record, 64> m_Records{};
};

}  // namespace engine::render
