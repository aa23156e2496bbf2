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
    /// A second low-pass pole at the band's top: what lies above it falls away twice as fast,
    /// so a crack stays a crack instead of a hiss up to the top of hearing.
    bool steep = false;
    std::uint32_t seed = 1;
};

/// A Tone or a Noise being made, the next few samples at a time, so a long piece can be played
/// as it is made instead of held whole. The oscillators and envelopes run by recurrence (a
/// rotating phasor, a phase ramp, filters), with the slowly moving parts (glide, vibrato, the
/// noise's band, the envelope's slope) set anew every kControlFrames: the envelope is straight
/// between those frames and exact at its corners. A note costs a few operations a sample, and
/// what it makes does not depend on how the calls cut it into pieces.
/// Holds no memory of its own: a fixed pool of them never allocates.
class NoteVoice {
public:
    static constexpr std::size_t kControlFrames = 32;

    void Start(const Tone& tone);
    void Start(const Noise& noise);
    /// Adds the next `frames` samples (or what is left of the note) into `out`. False once the
    /// note has ended.
    bool Add(float* out, std::size_t frames);
    bool Active() const { return m_Done < m_Count; }
    std::size_t FramesLeft() const { return m_Count - m_Done; }

private:
    void StartEnvelope(float seconds, float amplitude, float attack, float decay, float release);
    void Control();
    double LevelAt(std::size_t frame, double decayed) const;
    void BeginSegment();
    void AddSegment(float* out, std::size_t frames);
    template <typename Next>
    void Run(float* out, std::size_t frames, Next next);

    bool m_Noise = false;
    std::size_t m_Count = 0;
    std::size_t m_Done = 0;
    double m_Seconds = 1.0;
    // Envelope.
    double m_Amplitude = 0.0;
    double m_AttackStep = 0.0;  ///< per frame; 0: no attack
    std::size_t m_AttackFrames = 0;
    double m_DecayFactor = 1.0;
    double m_DecayPerControl = 1.0;
    double m_Decayed = 1.0;  ///< the decay's level at the segment's start
    bool m_Moving = false;   ///< a glide, a vibrato or a gliding band: controls change
    std::size_t m_SegmentEnd = 0;
    double m_Level = 0.0;
    double m_LevelStep = 0.0;
    double m_ReleaseStep = 0.0;  ///< per frame
    std::size_t m_ReleaseFrames = 0;
    // Tone.
    Wave m_Wave = Wave::Sine;
    double m_Hz = 0.0;
    double m_Glide = 0.0;  ///< log of the end frequency over the start's
    double m_VibratoHz = 0.0;
    double m_VibratoSemitones = 0.0;
    double m_Lowpass = 1.0;
    double m_Filtered = 0.0;
    double m_Phase = 0.0;
    double m_Dt = 0.0;
    double m_Re = 1.0, m_Im = 0.0;          ///< the sine's phasor
    double m_StepRe = 1.0, m_StepIm = 0.0;  ///< its turn each frame
    // Noise.
    std::uint32_t m_State = 1;
    float m_LowHz = 0.0f, m_HighHz = 0.0f, m_EndLowHz = 0.0f, m_EndHighHz = 0.0f;
    bool m_Steep = false;
    double m_ALow = 0.0, m_AHigh = 0.0;
    double m_Low = 0.0, m_Low2 = 0.0, m_High = 0.0;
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
