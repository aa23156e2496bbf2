#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/score.h"

namespace engine::audio {

/// Frames per second of every sound, of the mix and of the output. Sounds are made at this rate,
/// so playing one never converts rates (only pitch resamples).
inline constexpr int kSampleRate = 48000;

/// A short effect, played on a voice: mono samples in [-1, 1] at kSampleRate, and how it plays.
struct Sound {
    std::string name;
    std::vector<float> samples;
    /// Other takes of the same sound, each like `samples`. Each play picks one of all the takes
    /// at random, never the one the play before it had, so a sound heard every half second (a
    /// bounce) does not come back the same.
    std::vector<std::vector<float>> moreTakes;
    /// Gain of every play, 0 to 1.
    float volume = 1.0f;
    /// Each play is pitched up or down by a random amount up to this many semitones, so a sound
    /// heard often (a bounce) never repeats exactly; 0 plays it as made.
    float pitchVariation = 0.0f;
    /// Each play is quieter by a random fraction up to this, 0 to 1.
    float volumeVariation = 0.0f;
    /// When every voice is busy, a play may take the voice of a sound of equal or lower priority.
    int priority = 0;

    std::size_t TakeCount() const { return 1 + moreTakes.size(); }
    const std::vector<float>& Take(std::size_t take) const {
        return take == 0 || take > moreTakes.size() ? samples : moreTakes[take - 1];
    }
};

/// A music track that loops: either samples, whose last runs on into the first (so they must be
/// made periodic, see synth::FoldLoop), or a score made as it plays (which wins when both are
/// given). A score is not normalised: `volume` is its gain.
struct MusicTrack {
    std::string name;
    std::vector<float> samples;
    float volume = 1.0f;
    Score score;
};

}  // namespace engine::audio
