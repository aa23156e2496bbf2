#include "sound/music_tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/synth.h"
#include "sound/sound_names.h"

namespace game {
namespace {

using engine::audio::MusicTrack;
using engine::audio::ScoreNote;
using engine::audio::ScoreSection;
using engine::audio::synth::Frames;
using engine::audio::synth::Noise;
using engine::audio::synth::NoteHz;
using engine::audio::synth::Tone;
using engine::audio::synth::Wave;

/// Semitones above C5.
float Hz(float semitones) {
    return NoteHz(3.0f + semitones);
}

struct Chord {
    // The lowest note of the triad; the third and fifth are built upward from it in PlayBar.
    float root;  ///< semitones above C5 (C4 is -12)
    bool minor;
};

/// A melody note: start and length in eighths within its bar, pitch in semitones above C5.
struct Note {
    // Runs from 0 to 7; `at` plus `length` should stay within 8 for the note to end inside its
    // bar.
    int at;
    int length;
    float pitch;
};

using Bar = std::vector<Note>;

/// Semitones down to the note a third below in C major, by pitch class: the harmony a second
/// voice sings under the lead.
constexpr float kThirdBelow[12] = {3, 3, 3, 3, 4, 3, 3, 3, 3, 4, 3, 4};

/// One section of a piece: a chord and a melody bar for each bar, and how the band plays it.
struct Section {
    std::vector<Chord> chords;
    std::vector<Bar> melody;
    bool light = false;    ///< a lighter groove, for a breather in a driving piece
    bool harmony = false;  ///< a second voice a third under the lead
};

/// One piece: a tempo, its sections, the order they play in, and how busy the band plays.
struct Piece {
    float bpm;
    std::vector<Section> sections;
    std::vector<std::size_t> order;
    bool drive;  ///< a kick on every beat and a walking bass; otherwise a lighter groove
};

/// Writes a section's notes down as a score; nothing is made until it plays.
class Band {
public:
    Band(const Piece& piece, const Section& section, std::uint32_t seed)
        : m_Section(section),
          m_Eighth(30.0 / piece.bpm),
          m_Drive(piece.drive && !section.light),
          m_Seed(seed) {}

    ScoreSection Play() {
        for (std::size_t bar = 0; bar < m_Section.chords.size(); ++bar)
            PlayBar(bar);
        std::stable_sort(m_Out.notes.begin(), m_Out.notes.end(),
                         [](const ScoreNote& a, const ScoreNote& b) { return a.at < b.at; });
        m_Out.frames = static_cast<std::int64_t>(
            Frames(m_Eighth * 8.0 * static_cast<double>(m_Section.chords.size())));
        return std::move(m_Out);
    }

private:
    double At(std::size_t bar, double eighth) const {
        return (static_cast<double>(bar) * 8.0 + eighth) * m_Eighth;
    }
    void AddTone(double at, const Tone& tone) {
        m_Out.notes.push_back({static_cast<std::int64_t>(Frames(at)), tone});
    }
    void AddNoise(double at, const Noise& noise) {
        m_Out.notes.push_back({static_cast<std::int64_t>(Frames(at)), noise});
    }

    void PlayBar(std::size_t bar) {
        const Chord chord = m_Section.chords[bar];
        const std::array<float, 3> triad{chord.root, chord.root + (chord.minor ? 3.0f : 4.0f),
                                         chord.root + 7.0f};
        const bool lastOfPhrase = bar % 4 == 3;
        const auto seed = static_cast<std::uint32_t>(bar * 97) + m_Seed;
        for (int e = 0; e < 8; ++e) {
            const double t = At(bar, e);
            const bool onBeat = e % 2 == 0;
            // Drums.
            if ((m_Drive && onBeat) || (!m_Drive && (e == 0 || e == 5))) Kick(t);
            if (e == 2 || e == 6) Clap(t, seed + static_cast<std::uint32_t>(e));
            if (!onBeat || m_Drive)
                Hat(t, onBeat ? 0.05f : 0.09f, seed + 31u * static_cast<std::uint32_t>(e));
            if (lastOfPhrase && e == 7 && m_Drive) Clap(t + m_Eighth * 0.5, seed + 77);
            // Bass: the root on the beat, the fifth and octave walking in between.
            const float bassNotes[] = {0, 0, 7, 0, 12, 0, 7, 10};
            if (m_Drive || e % 4 == 0) {
                const float note = chord.root - 24.0f + (m_Drive ? bassNotes[e] : 0.0f);
                AddTone(t, {.wave = Wave::Saw,
                            .hz = Hz(note),
                            .seconds = static_cast<float>(m_Eighth * (m_Drive ? 0.9 : 3.6)),
                            .amplitude = 0.22f,
                            .attack = 0.004f,
                            .decay = 0.25f,
                            .release = 0.03f,
                            .lowpassHz = 500.0f});
            }
            // Chords: an arpeggio rippling through the triad, an octave up every other bar.
            const float lift = bar % 2 == 1 ? 12.0f : 0.0f;
            const float arp = triad[static_cast<std::size_t>((e * 2 + (e / 4)) % 3)] + lift - 12.0f;
            AddTone(t, {.wave = m_Drive ? Wave::Square : Wave::Triangle,
                        .hz = Hz(arp),
                        .seconds = static_cast<float>(m_Eighth * 1.4),
                        .amplitude = 0.08f,
                        .attack = 0.003f,
                        .decay = 0.12f,
                        .release = 0.04f,
                        .lowpassHz = 2500.0f});
        }
        PlayPad(bar, triad);
        PlayMelody(bar);
    }

    // A soft pad holds the chord under everything, overlapping the next bar's so the music
    // never dips between chords.
    void PlayPad(std::size_t bar, const std::array<float, 3>& triad) {
        for (float note : triad) {
            AddTone(At(bar, 0), {.wave = Wave::Triangle,
                                 .hz = Hz(note - 12.0f),
                                 .seconds = static_cast<float>(m_Eighth * 8.0 + 0.3),
                                 .amplitude = 0.045f,
                                 .attack = 0.12f,
                                 .release = 0.3f,
                                 .vibratoHz = 4.0f,
                                 .vibratoSemitones = 0.06f,
                                 .lowpassHz = 1800.0f});
        }
    }

    void PlayMelody(std::size_t bar) {
        for (const Note& n : m_Section.melody[bar]) {
            const auto seconds = static_cast<float>(m_Eighth * n.length * 0.92);
            AddTone(At(bar, n.at), {.wave = Wave::Square,
                                    .hz = Hz(n.pitch),
                                    .seconds = seconds,
                                    .amplitude = 0.11f,
                                    .attack = 0.008f,
                                    .decay = 0.6f,
                                    .release = 0.05f,
                                    .vibratoHz = 5.0f,
                                    .vibratoSemitones = 0.1f,
                                    .lowpassHz = 3000.0f});
            // An octave-up sine doubles the lead, so it sings over the band.
            AddTone(At(bar, n.at), {.wave = Wave::Sine,
                                    .hz = Hz(n.pitch + 12.0f),
                                    .seconds = seconds,
                                    .amplitude = 0.05f,
                                    .attack = 0.008f,
                                    .decay = 0.4f,
                                    .release = 0.05f});
            if (m_Section.harmony) {
                const auto pitchClass =
                    static_cast<std::size_t>(std::lround(n.pitch + 120.0f)) % 12;
                AddTone(At(bar, n.at), {.wave = Wave::Triangle,
                                        .hz = Hz(n.pitch - kThirdBelow[pitchClass]),
                                        .seconds = seconds,
                                        .amplitude = 0.07f,
                                        .attack = 0.01f,
                                        .decay = 0.6f,
                                        .release = 0.05f,
                                        .lowpassHz = 2500.0f});
            }
        }
    }

    void Kick(double t) {
        AddTone(t, {.wave = Wave::Sine,
                    .hz = 130.0f,
                    .endHz = 45.0f,
                    .seconds = 0.22f,
                    .amplitude = 0.42f,
                    .attack = 0.001f,
                    .decay = 0.07f,
                    .release = 0.03f});
    }
    void Clap(double t, std::uint32_t seed) {
        AddNoise(t, {.seconds = 0.16f,
                     .amplitude = 0.6f,
                     .attack = 0.001f,
                     .decay = 0.045f,
                     .release = 0.03f,
                     .lowHz = 900.0f,
                     .highHz = 5000.0f,
                     .seed = seed});
    }
    void Hat(double t, float amplitude, std::uint32_t seed) {
        AddNoise(t, {.seconds = 0.05f,
                     .amplitude = amplitude * 3.0f,
                     .attack = 0.0005f,
                     .decay = 0.012f,
                     .release = 0.01f,
                     .lowHz = 7000.0f,
                     .highHz = 15000.0f,
                     .seed = seed});
    }

    const Section& m_Section;
    double m_Eighth;
    bool m_Drive;
    std::uint32_t m_Seed;
    ScoreSection m_Out;
};

MusicTrack Make(std::string_view name, const Piece& piece, float volume) {
    MusicTrack track;
    track.name = std::string(name);
    track.volume = volume;
    for (std::size_t i = 0; i < piece.sections.size(); ++i)
        track.score.sections.push_back(
            Band(piece, piece.sections[i], static_cast<std::uint32_t>(i * 1009 + 5)).Play());
    track.score.order = piece.order;
    return track;
}

/// The same section with a second voice under the lead.
Section Harmonised(Section section) {
    section.harmony = true;
    return section;
}

Piece MenuPiece() {
    // Unhurried, at 96 beats a minute: I vi IV V then I vi ii V, answered by IV I ii V and
    // vi IV ii V; each half comes round again with a second voice. 80 s before it repeats.
    Piece p;
    p.bpm = 96.0f;
    p.drive = false;
    const Chord C{-12, false}, Am{-3, true}, F{-7, false}, G{-5, false}, Dm{-10, true};
    Section home;
    home.chords = {C, Am, F, G, C, Am, Dm, G};
    home.melody = {
        {{0, 4, 4}, {4, 4, 7}},
        {{0, 2, 9}, {2, 2, 7}, {4, 4, 4}},
        {{0, 4, 5}, {4, 2, 9}, {6, 2, 12}},
        {{0, 6, 11}, {6, 2, 7}},
        {{0, 2, 12}, {2, 2, 11}, {4, 4, 7}},
        {{0, 4, 9}, {4, 2, 12}, {6, 2, 16}},
        {{0, 4, 14}, {4, 4, 9}},
        {{0, 4, 11}, {4, 2, 7}, {6, 2, 2}},
    };
    Section away;
    away.chords = {F, C, Dm, G, Am, F, Dm, G};
    away.melody = {
        {{0, 4, 9}, {4, 4, 12}},
        {{0, 2, 7}, {2, 2, 4}, {4, 4, 7}},
        {{0, 4, 5}, {4, 2, 9}, {6, 2, 14}},
        {{0, 6, 11}, {6, 2, 14}},
        {{0, 2, 16}, {2, 2, 12}, {4, 4, 9}},
        {{0, 4, 12}, {4, 2, 9}, {6, 2, 5}},
        {{0, 4, 9}, {4, 4, 5}},
        {{0, 4, 7}, {4, 2, 11}, {6, 2, 14}},
    };
    p.sections = {home, away, Harmonised(home), Harmonised(away)};
    p.order = {0, 1, 2, 3};
    return p;
}

Piece RacePiece() {
    // 124 beats a minute, in eight-bar sections: a bright one on I V vi IV, one that climbs
    // through IV V iii vi before landing home, one in the minor on vi IV I V, and a breather
    // with a lighter groove; the first three come round again with a second voice. Two
    // minutes before the order repeats.
    Piece p;
    p.bpm = 124.0f;
    p.drive = true;
    const Chord C{-12, false}, G{-5, false}, Am{-3, true}, F{-7, false}, Em{-8, true};
    Section bright;
    bright.chords = {C, G, Am, F, C, G, Am, F};
    bright.melody = {
        {{0, 2, 7}, {2, 1, 4}, {3, 1, 7}, {4, 3, 12}, {7, 1, 11}},
        {{0, 2, 11}, {2, 2, 7}, {4, 2, 2}, {6, 2, 7}},
        {{0, 3, 9}, {3, 1, 12}, {4, 2, 16}, {6, 2, 12}},
        {{0, 2, 9}, {2, 2, 5}, {4, 4, 0}},
        {{0, 1, 4}, {1, 1, 7}, {2, 2, 12}, {4, 1, 11}, {5, 1, 12}, {6, 2, 14}},
        {{0, 3, 11}, {3, 1, 7}, {4, 4, 14}},
        {{0, 2, 12}, {2, 2, 9}, {4, 2, 16}, {6, 2, 14}},
        {{0, 2, 12}, {2, 2, 9}, {4, 3, 5}, {7, 1, 7}},
    };
    Section climb;
    climb.chords = {F, G, Em, Am, F, G, C, C};
    climb.melody = {
        {{0, 2, 9}, {2, 1, 12}, {3, 1, 9}, {4, 4, 17}},
        {{0, 2, 14}, {2, 2, 11}, {4, 2, 7}, {6, 2, 11}},
        {{0, 3, 16}, {3, 1, 14}, {4, 2, 11}, {6, 2, 7}},
        {{0, 2, 9}, {2, 2, 12}, {4, 4, 16}},
        {{0, 1, 17}, {1, 1, 16}, {2, 2, 14}, {4, 2, 12}, {6, 2, 9}},
        {{0, 2, 11}, {2, 2, 14}, {4, 3, 19}, {7, 1, 17}},
        {{0, 2, 16}, {2, 2, 12}, {4, 2, 7}, {6, 2, 4}},
        {{0, 3, 0}, {4, 1, 4}, {5, 1, 7}, {6, 2, 11}},
    };
    Section minor;
    minor.chords = {Am, F, C, G, Am, F, C, G};
    minor.melody = {
        {{0, 2, 9}, {2, 2, 12}, {4, 2, 16}, {6, 2, 12}},
        {{0, 3, 17}, {3, 1, 16}, {4, 2, 12}, {6, 2, 9}},
        {{0, 2, 16}, {2, 1, 14}, {3, 1, 12}, {4, 4, 7}},
        {{0, 2, 11}, {2, 2, 14}, {4, 2, 19}, {6, 2, 14}},
        {{0, 1, 16}, {1, 1, 17}, {2, 2, 16}, {4, 2, 12}, {6, 2, 9}},
        {{0, 2, 12}, {2, 2, 9}, {4, 3, 5}, {7, 1, 9}},
        {{0, 2, 7}, {2, 2, 12}, {4, 2, 16}, {6, 2, 19}},
        {{0, 3, 19}, {3, 1, 17}, {4, 2, 14}, {6, 2, 11}},
    };
    Section breather;
    breather.chords = bright.chords;
    breather.light = true;
    breather.melody = {
        {}, {}, {}, {}, minor.melody[4], minor.melody[5], minor.melody[6], minor.melody[7]};
    p.sections = {bright,           climb, minor, breather, Harmonised(bright), Harmonised(climb),
                  Harmonised(minor)};
    p.order = {0, 1, 2, 3, 4, 5, 6, 1};
    return p;
}

}  // namespace

std::vector<MusicTrack> MakeMusicTracks() {
    struct Recipe {
        std::string_view name;
        Piece (*compose)();
        float volume;
    };
    // Gains that put each piece's loudest moment near a third of full scale, under the effects.
    static constexpr Recipe kRecipes[] = {
        {sounds::kMenuMusic, &MenuPiece, 0.42f},
        {sounds::kRaceMusic, &RacePiece, 0.3f},
    };
    static_assert(sounds::NamedInOrder(kRecipes, sounds::kMusicNames),
                  "each name of sounds::kMusicNames has its piece, in order");
    std::vector<MusicTrack> tracks;
    for (const Recipe& recipe : kRecipes)
        tracks.push_back(Make(recipe.name, recipe.compose(), recipe.volume));
    return tracks;
}

}  // namespace game
