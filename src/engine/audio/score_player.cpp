#include "engine/audio/score_player.h"

#include <algorithm>

namespace engine::audio {

void ScorePlayer::Start(const Score& score, std::size_t entry) {
    m_Entry = score.order.empty() ? 0 : entry % score.order.size();
    m_Frame = 0;
    m_Next = 0;
    for (synth::NoteVoice& note : m_Notes)
        note = synth::NoteVoice{};
}

synth::NoteVoice& ScorePlayer::FreeNote() {
    synth::NoteVoice* chosen = &m_Notes[0];
    for (synth::NoteVoice& note : m_Notes) {
        if (!note.Active()) return note;
        if (note.FramesLeft() < chosen->FramesLeft()) chosen = &note;
    }
    ++m_Overflows;
    return *chosen;
}

void ScorePlayer::AddWithin(const ScoreSection& section, float* out, std::size_t frames) {
    for (synth::NoteVoice& note : m_Notes)
        if (note.Active()) note.Add(out, frames);
    const std::int64_t end = m_Frame + static_cast<std::int64_t>(frames);
    for (; m_Next < section.notes.size() && section.notes[m_Next].at < end; ++m_Next) {
        const ScoreNote& at = section.notes[m_Next];
        synth::NoteVoice& note = FreeNote();
        std::visit([&note](const auto& sound) { note.Start(sound); }, at.sound);
        const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, at.at - m_Frame));
        note.Add(out + offset, frames - offset);
    }
    m_Frame = end;
}

void ScorePlayer::Add(const Score& score, float* out, std::size_t frames, float gain) {
    if (!score.Playable()) return;
    // Made at unit gain into a scratch block, then scaled as it is added: the notes never
    // learn the track's volume, so a fade does not change how they are made.
    constexpr std::size_t kScratch = 256;
    std::array<float, kScratch> scratch{};
    for (std::size_t done = 0; done < frames;) {
        if (m_Entry >= score.order.size()) m_Entry = 0;
        const ScoreSection& section = score.sections[score.order[m_Entry]];
        const std::int64_t left = section.frames - m_Frame;
        if (left <= 0) {
            // Whatever the section did not reach starts no more: on to the next entry.
            m_Entry = (m_Entry + 1) % score.order.size();
            m_Frame = 0;
            m_Next = 0;
            continue;
        }
        const std::size_t n = std::min({frames - done, kScratch, static_cast<std::size_t>(left)});
        std::fill_n(scratch.begin(), n, 0.0f);
        AddWithin(section, scratch.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            out[done + i] += scratch[i] * gain;
        done += n;
    }
}

}  // namespace engine::audio
