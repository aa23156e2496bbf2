#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/audio/synth.h"

namespace engine::audio {

/// One note of a piece: a tone or a burst of noise, from a frame of its section.
struct ScoreNote {
    std::int64_t at = 0;  ///< frames from the section's start
    std::variant<synth::Tone, synth::Noise> sound;
};

/// A stretch of a piece: its notes in the order they start, and how long it lasts. A note may
/// ring on past the end, over whatever follows.
struct ScoreSection {
    std::vector<ScoreNote> notes;
    std::int64_t frames = 0;
};

/// A piece of music kept as notes and made as it plays: its sections, and the order they play
/// in (indices into `sections`, round and round). Sections are heard many times in a long
/// session, so the order is where a piece gets its length.
struct Score {
    std::vector<ScoreSection> sections;
    std::vector<std::size_t> order;

    /// Frames once through the whole order.
    std::int64_t Frames() const;
    /// True when there is something to play: an order whose every entry names a section, and
    /// at least one section with a length.
    bool Playable() const;
};

}  // namespace engine::audio
