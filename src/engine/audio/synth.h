#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio::synth {

/// Tools for making sounds in code at kSampleRate. Levels are linear, times in seconds,
/// frequencies in hertz. Nothing here knows what any sound is for.

enum class Wave { Sine, Triangle, Square, Saw };

/// Samples in `seconds` (rounded to the nearest frame).
std::size_t Frames(double seconds);

/// One note: a waveform gliding (exponentially) from `hz` to `endHz`, under an envelope that
/// rises linearly over `attack`, then decays exponentially with time constant `decay` (0 holds
/// the level), and fades linearly to 0 over the last `release`.
struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440.0f;
    float endHz = 0.0f;  ///< 0: no glide
    float seconds = 0.2f;
    float amplitude = 0.5f;
    float attack = 0.003f;
    float decay = 0.0f;
    float release = 0.01f;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    /// A one-pole low-pass over the note, softening bright waveforms; 0: none.
    float lowpassHz = 0.0f;
};

/// Noise shaped like a Tone's envelope and filtered to a band whose edges glide from
/// [lowHz, highHz] to [endLowHz, endHighHz] (0: no glide) over the burst.
struct Noise {
    float seconds = 0.2f;
    float amplitude = 0.5f;
    float attack = 0.002f;
    float decay = 0.0f;
    float release = 0.01f;
    float lowHz = 200.0f;
    float highHz = 8000.0f;
    float endLowHz = 0.0f;
    float endHighHz = 0.0f;
    std::uint32_t seed = 1;
};

/// Adds a note or a burst into `buffer` from `atSeconds`, growing the buffer when it runs past
/// the end.
void AddTone(std::vector<float>& buffer, double atSeconds, const Tone& tone);
void AddNoise(std::vector<float>& buffer, double atSeconds, const Noise& noise);

/// Scales `buffer` so that its largest magnitude is `peak` (nothing for silence).
void Normalize(std::vector<float>& buffer, float peak);

/// Makes `buffer` a loop of `loopFrames`: what rings on past the end is added back onto the
/// start, as it would sound on the next time round, and the buffer is cut to the loop.
void FoldLoop(std::vector<float>& buffer, std::size_t loopFrames);

/// The frequency of the note `semitones` away from A4 (440 Hz).
float NoteHz(float semitonesFromA4);

}  // namespace engine::audio::synth
