/*
 * Composes the two music loops from note tables. MenuPiece and RacePiece supply tempo, chords and
 * melody; Band walks the bars and mixes drums, bass, arpeggio, pad and lead into one sample
 * buffer; Make folds that buffer to the exact loop length, sets its peak and names it. Musical
 * time is counted in eighths, eight to a bar, and becomes seconds only inside Band.
 */
#include "sound/music_tracks.h"

#include <array>
#include <string>

#include "engine/audio/synth.h"
#include "sound/sound_names.h"

namespace game {
namespace {

using engine::audio::MusicTrack;
using engine::audio::synth::AddNoise;
using engine::audio::synth::AddTone;
using engine::audio::synth::Frames;
using engine::audio::synth::NoteHz;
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

/// One piece: a tempo, a chord and a melody bar for each bar, and how busy the band plays.
struct Piece {
    // Neither this nor `drive` has a default, so a piece must set both before a Band reads them.
    // The tempo is a divisor there and must be above zero.
    float bpm;
    std::vector<Chord> chords;
    // Needs at least as many bars as `chords`: PlayBar indexes it by the chord's bar without a
    // check.
    std::vector<Bar> melody;
    bool drive;  ///< a kick on every beat and a walking bass; otherwise a lighter groove
};

// Plays one Piece into a buffer of samples. It is meant for a single Play, which gives the buffer
// away; Length reads just the piece and the tempo, so it still holds afterwards.
class Band {
public:
    // A beat lasts 60 / bpm seconds and an eighth is half of that, hence 30. At 96 beats a minute
    // an eighth is 0.3125 s and a bar 2.5 s.
    explicit Band(const Piece& piece) : m_Piece(piece), m_Eighth(30.0 / piece.bpm) {}

    std::vector<float> Play() {
        for (std::size_t bar = 0; bar < m_Piece.chords.size(); ++bar)
            PlayBar(bar);
        return std::move(m_Out);
    }
    // The loop's musical length in seconds, without the notes' tails: 8 bars at 96 give 20 s, 16
    // bars at 124 about 30.97 s.
    double Length() const { return m_Eighth * 8.0 * static_cast<double>(m_Piece.chords.size()); }

private:
    // Seconds from the start of the piece. Bar 3, eighth 5 at 96 beats a minute is (24 + 5) *
    // 0.3125 = 9.0625 s.
    double At(std::size_t bar, double eighth) const { return (static_cast<double>(bar) * 8.0 + eighth) * m_Eighth; }

    void PlayBar(std::size_t bar) {
        const Chord chord = m_Piece.chords[bar];
        // Root, third and fifth. A minor chord on -3 gives -3, 0 and 4, that is A, C and E.
        const std::array<float, 3> triad{chord.root, chord.root + (chord.minor ? 3.0f : 4.0f),
                                         chord.root + 7.0f};
        const bool lastOfPhrase = bar % 4 == 3;
        // Derived from the bar number, so the drums' noise differs from bar to bar yet comes out
        // the same on each run.
        const auto seed = static_cast<std::uint32_t>(bar * 97 + 5);
        for (int e = 0; e < 8; ++e) {
            const double t = At(bar, e);
            const bool onBeat = e % 2 == 0;
            // Drums.
            if ((m_Piece.drive && onBeat) || (!m_Piece.drive && (e == 0 || e == 5))) Kick(t);
            // Claps fall on beats two and four, in both grooves.
            if (e == 2 || e == 6) Clap(t, seed + static_cast<std::uint32_t>(e));
            // The light groove has hats between the beats only; the driving one adds softer ones
            // on the beats, which keeps the off-beats in front.
            if (!onBeat || m_Piece.drive)
                Hat(t, onBeat ? 0.05f : 0.09f, seed + 31u * static_cast<std::uint32_t>(e));
            // A fill closes every fourth bar of the driving piece: an extra clap half an eighth
            // after the last one starts.
            if (lastOfPhrase && e == 7 && m_Piece.drive) Clap(t + m_Eighth * 0.5, seed + 77);
            // Bass: the root on the beat, the fifth and octave walking in between.
            const float bassNotes[] = {0, 0, 7, 0, 12, 0, 7, 10};
            if (m_Piece.drive || e % 4 == 0) {
                // Two octaves under the chord's root. The light groove stays on the root and plays
                // twice a bar, holding 3.6 of the 4 eighths; the driving one follows the table and
                // leaves a tenth of each eighth silent to keep the notes apart.
                const float note = chord.root - 24.0f + (m_Piece.drive ? bassNotes[e] : 0.0f);
                AddTone(m_Out, t,
                        {.wave = Wave::Saw,
                         .hz = Hz(note),
                         .seconds = static_cast<float>(m_Eighth * (m_Piece.drive ? 0.9 : 3.6)),
                         .amplitude = 0.22f,
                         .attack = 0.004f,
                         .decay = 0.25f,
                         .release = 0.03f,
                         .lowpassHz = 500.0f});
            }
            // Chords: an arpeggio rippling through the triad, an octave up every other bar.
            const float lift = bar % 2 == 1 ? 12.0f : 0.0f;
            // The index runs 0, 2, 1, 0 in each half of the bar, so the triad is heard as root,
            // fifth, third, root. The e / 4 term shifts the second half by one, which brings it
            // back to the root on beat three.
            const float arp = triad[static_cast<std::size_t>((e * 2 + (e / 4)) % 3)] + lift - 12.0f;
            AddTone(m_Out, t,
                    {.wave = m_Piece.drive ? Wave::Square : Wave::Triangle,
                     .hz = Hz(arp),
                     .seconds = static_cast<float>(m_Eighth * 1.4),
                     .amplitude = 0.08f,
                     .attack = 0.003f,
                     .decay = 0.12f,
                     .release = 0.04f,
                     .lowpassHz = 2500.0f});
        }
        // A soft pad holds the chord under everything, overlapping the next bar's so the
        // music never dips between chords.
        for (float note : triad) {
            // The extra 0.3 s carries the pad past the bar line while the next one swells in over
            // 0.12 s. In the last bar it runs past the end of the loop, one reason Make has to
            // fold the buffer.
            AddTone(m_Out, At(bar, 0),
                    {.wave = Wave::Triangle,
                     .hz = Hz(note - 12.0f),
                     .seconds = static_cast<float>(m_Eighth * 8.0 + 0.3),
                     .amplitude = 0.045f,
                     .attack = 0.12f,
                     .release = 0.3f,
                     .vibratoHz = 4.0f,
                     .vibratoSemitones = 0.06f,
                     .lowpassHz = 1800.0f});
        }
        for (const Note& n : m_Piece.melody[bar]) {
            // Sounding for 92% of the written length leaves a small gap, so repeated notes stay
            // distinct. Four eighths at 96 beats a minute last 1.15 s.
            const auto seconds = static_cast<float>(m_Eighth * n.length * 0.92);
            AddTone(m_Out, At(bar, n.at),
                    {.wave = Wave::Square,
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
            AddTone(m_Out, At(bar, n.at),
                    {.wave = Wave::Sine,
                     .hz = Hz(n.pitch + 12.0f),
                     .seconds = seconds,
                     .amplitude = 0.05f,
                     .attack = 0.008f,
                     .decay = 0.4f,
                     .release = 0.05f});
        }
    }

    void Kick(double t) {
        AddTone(m_Out, t,
                {.wave = Wave::Sine,
                 .hz = 130.0f,
                 .endHz = 45.0f,
                 .seconds = 0.22f,
                 .amplitude = 0.42f,
                 .attack = 0.001f,
                 .decay = 0.07f,
                 .release = 0.03f});
    }
    void Clap(double t, std::uint32_t seed) {
        AddNoise(m_Out, t,
                 {.seconds = 0.16f,
                  .amplitude = 0.6f,
                  .attack = 0.001f,
                  .decay = 0.045f,
                  .release = 0.03f,
                  .lowHz = 900.0f,
                  .highHz = 5000.0f,
                  .seed = seed});
    }
    // The amplitude is tripled here, so the callers' 0.05 and 0.09 reach the noise as 0.15 and
    // 0.27.
    void Hat(double t, float amplitude, std::uint32_t seed) {
        AddNoise(m_Out, t,
                 {.seconds = 0.05f,
                  .amplitude = amplitude * 3.0f,
                  .attack = 0.0005f,
                  .decay = 0.012f,
                  .release = 0.01f,
                  .lowHz = 7000.0f,
                  .highHz = 15000.0f,
                  .seed = seed});
    }

    // Held by reference: the piece must outlive the Band, as it does in Make, where the caller's
    // temporary lives until the call is over.
    const Piece& m_Piece;
    double m_Eighth;
    std::vector<float> m_Out;
};

MusicTrack Make(std::string_view name, const Piece& piece, float peak) {
    Band band(piece);
    std::vector<float> samples = band.Play();
    // Play's tails run beyond the musical length, so the samples are folded to that many frames to
    // make the end meet the start. This comes before Normalize because overlapping the tail with
    // the opening can change the peak.
    engine::audio::synth::FoldLoop(samples, Frames(band.Length()));
    engine::audio::synth::Normalize(samples, peak);
    MusicTrack track;
    track.name = std::string(name);
    track.samples = std::move(samples);
    return track;
}

Piece MenuPiece() {
    // I vi IV V, then I vi ii V: unhurried, at 96 beats a minute.
    Piece p;
    p.bpm = 96.0f;
    p.drive = false;
    p.chords = {{-12, false}, {-3, true}, {-7, false}, {-5, false},
                {-12, false}, {-3, true}, {-10, true}, {-5, false}};
    // One row per chord, in the same order. The notes fill all eight eighths of each bar, and the
    // closing D over the V chord leads back to the E that opens the loop.
    p.melody = {
        {{0, 4, 4}, {4, 4, 7}},
        {{0, 2, 9}, {2, 2, 7}, {4, 4, 4}},
        {{0, 4, 5}, {4, 2, 9}, {6, 2, 12}},
        {{0, 6, 11}, {6, 2, 7}},
        {{0, 2, 12}, {2, 2, 11}, {4, 4, 7}},
        {{0, 4, 9}, {4, 2, 12}, {6, 2, 16}},
        {{0, 4, 14}, {4, 4, 9}},
        {{0, 4, 11}, {4, 2, 7}, {6, 2, 2}},
    };
    return p;
}

Piece RacePiece() {
    // Sixteen bars at 124 beats a minute: a bright first half on I V vi IV, a second half that
    // climbs through IV V iii vi before landing home.
    Piece p;
    p.bpm = 124.0f;
    p.drive = true;
    // Roots are chosen between C4 and A4, so neighbouring chords stay close together and the pad
    // does not leap.
    const Chord C{-12, false}, G{-5, false}, Am{-3, true}, F{-7, false}, Em{-8, true};
    p.chords = {C, G, Am, F, C, G, Am, F, F, G, Em, Am, F, G, C, C};
    // The last bar rests on eighth 3, the melody's one silence, and then climbs E, G, B as a
    // pickup into the repeat.
    p.melody = {
        {{0, 2, 7}, {2, 1, 4}, {3, 1, 7}, {4, 3, 12}, {7, 1, 11}},
        {{0, 2, 11}, {2, 2, 7}, {4, 2, 2}, {6, 2, 7}},
        {{0, 3, 9}, {3, 1, 12}, {4, 2, 16}, {6, 2, 12}},
        {{0, 2, 9}, {2, 2, 5}, {4, 4, 0}},
        {{0, 1, 4}, {1, 1, 7}, {2, 2, 12}, {4, 1, 11}, {5, 1, 12}, {6, 2, 14}},
        {{0, 3, 11}, {3, 1, 7}, {4, 4, 14}},
        {{0, 2, 12}, {2, 2, 9}, {4, 2, 16}, {6, 2, 14}},
        {{0, 2, 12}, {2, 2, 9}, {4, 3, 5}, {7, 1, 7}},
        {{0, 2, 9}, {2, 1, 12}, {3, 1, 9}, {4, 4, 17}},
        {{0, 2, 14}, {2, 2, 11}, {4, 2, 7}, {6, 2, 11}},
        {{0, 3, 16}, {3, 1, 14}, {4, 2, 11}, {6, 2, 7}},
        {{0, 2, 9}, {2, 2, 12}, {4, 4, 16}},
        {{0, 1, 17}, {1, 1, 16}, {2, 2, 14}, {4, 2, 12}, {6, 2, 9}},
        {{0, 2, 11}, {2, 2, 14}, {4, 3, 19}, {7, 1, 17}},
        {{0, 2, 16}, {2, 2, 12}, {4, 2, 7}, {6, 2, 4}},
        {{0, 3, 0}, {4, 1, 4}, {5, 1, 7}, {6, 2, 11}},
    };
    return p;
}

}  // namespace

std::vector<MusicTrack> MakeMusicTracks() {
    std::vector<MusicTrack> tracks;
    // Both peaks lie below those of nearly all the effects, which leaves the effects room to be
    // heard over the music.
    tracks.push_back(Make(sounds::kMenuMusic, MenuPiece(), 0.32f));
    tracks.push_back(Make(sounds::kRaceMusic, RacePiece(), 0.3f));
    return tracks;
}

}  // namespace game
