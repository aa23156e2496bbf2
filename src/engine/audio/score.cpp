/*
 * Adds up and checks a score's order: the length skips entries that name no section, while one
 * such entry makes the score unplayable.
 */
#include "engine/audio/score.h"

namespace engine::audio {

std::int64_t Score::Frames() const {
    std::int64_t frames = 0;
    for (std::size_t entry : order)
        if (entry < sections.size()) frames += sections[entry].frames;
    return frames;
}

bool Score::Playable() const {
    if (order.empty()) return false;
    for (std::size_t entry : order)
        if (entry >= sections.size()) return false;
    return Frames() > 0;
}

}  // namespace engine::audio
