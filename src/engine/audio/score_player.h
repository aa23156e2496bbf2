#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/score.h"

namespace engine::audio {

/// Plays a Score by making its notes as they come, a block at a time: the piece costs a few
/// notes' worth of arithmetic a sample and none of it is held. Notes sound on a fixed pool, so
/// nothing is allocated and the device's thread may call it. A note ringing past its section's
/// end carries on over the next, so the seams of the order, the loop's included, are heard as
/// the piece goes on.
class ScorePlayer {
public:
    /// Notes that may sound at once. A note beyond them takes the place of the one with the
    /// least left to play (counted by Overflows); a piece should never need it.
    static constexpr std::size_t kNoteCount = 48;

    /// From the start of entry `entry` of the order (wrapped round), nothing sounding.
    void Start(const Score& score, std::size_t entry);
    /// Adds the next `frames` samples of `score`, times `gain`, into `out`. Nothing for a score
    /// that is not Playable.
    void Add(const Score& score, float* out, std::size_t frames, float gain = 1.0f);

    /// The order entry now playing.
    std::size_t Entry() const { return m_Entry; }
    /// Notes that found the pool full so far.
    std::size_t Overflows() const { return m_Overflows; }

private:
    void AddWithin(const ScoreSection& section, float* out, std::size_t frames);
    synth::NoteVoice& FreeNote();

    std::array<synth::NoteVoice, kNoteCount> m_Notes{};
    std::size_t m_Entry = 0;
    std::int64_t m_Frame = 0;  ///< into the current section
    std::size_t m_Next = 0;    ///< the section's next note to start
    std::size_t m_Overflows = 0;
};

}  // namespace engine::audio
