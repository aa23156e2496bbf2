/*
 * Makes tones and noise bursts sample by sample and adds them into a buffer, with helpers to scale
 * a finished buffer or fold it into a loop. A voice needs Start first, which sets the envelope and
 * the oscillator or filter state; Add then walks the note in segments. BeginSegment fixes the
 * level's slope and, where needed, the pitch or band, and AddSegment runs the samples with those
 * held. Progress is kept in m_Done, so a segment split between two Add calls goes on where it
 * stopped.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/sound.h"

namespace engine::audio::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Softens the step of a square or saw wave at its jumps (polyBLEP), so high notes do not
/// alias into a hiss.
double Blep(double t, double dt) {
    // `t` is the phase from 0 to 1 and `dt` its step a frame; only phases within one step of the
    // jump are changed. With dt 0.01, t 0.005 gives -0.25 and t 0.995 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double OnePoleCoefficient(double hz) {
    // The share of the gap to its input that a filter closes each frame: 1000 Hz gives about 0.12,
    // and 0 Hz gives 0.
    return 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
}

void Reserve(std::vector<float>& buffer, std::size_t end) {
    if (buffer.size() < end) buffer.resize(end, 0.0f);
}

}  // namespace

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

float NoteHz(float semitonesFromA4) {
    return 440.0f * std::exp2(semitonesFromA4 / 12.0f);
}

void NoteVoice::StartEnvelope(float seconds, float amplitude, float attack, float decay,
                              float release) {
    m_Count = Frames(seconds);
    m_Done = 0;
    m_Amplitude = amplitude;
    const double attackFrames = std::max(0.0f, attack) * kSampleRate;
    // Rounded up while the step keeps the exact length, so no frame on the ramp rises above 1.
    m_AttackFrames = static_cast<std::size_t>(std::ceil(attackFrames));
    m_AttackStep = attackFrames > 0.0 ? 1.0 / attackFrames : 0.0;
    m_DecayFactor = decay > 0.0f ? std::exp(-1.0 / (decay * kSampleRate)) : 1.0;
    m_DecayPerControl = std::pow(m_DecayFactor, static_cast<double>(kControlFrames));
    m_Decayed = 1.0;
    m_ReleaseFrames = static_cast<std::size_t>(std::max(0.0f, release) * kSampleRate);
    m_ReleaseStep = m_ReleaseFrames > 0 ? 1.0 / static_cast<double>(m_ReleaseFrames) : 0.0;
    // Equal to m_Done, so the first Add begins a segment before it makes a sample.
    m_SegmentEnd = 0;
}

void NoteVoice::Start(const Tone& tone) {
    StartEnvelope(tone.seconds, tone.amplitude, tone.attack, tone.decay, tone.release);
    m_Noise = false;
    m_Seconds = std::max(1e-6, static_cast<double>(tone.seconds));
    m_Wave = tone.wave;
    m_Hz = tone.hz;
    // 440 to 880 Hz gives ln 2, about 0.693; halfway through, exp(0.347) puts the pitch near 622
    // Hz.
    m_Glide = tone.endHz > 0.0f && tone.hz > 0.0f ? std::log(tone.endHz / tone.hz) : 0.0;
    m_VibratoHz = tone.vibratoHz;
    m_VibratoSemitones = tone.vibratoSemitones;
    m_Moving = m_Glide != 0.0 || m_VibratoSemitones > 0.0;
    m_Lowpass = tone.lowpassHz > 0.0f ? OnePoleCoefficient(tone.lowpassHz) : 1.0;
    m_Filtered = 0.0;
    m_Phase = 0.0;
    m_Re = 1.0;
    m_Im = 0.0;
}

void NoteVoice::Start(const Noise& noise) {
    StartEnvelope(noise.seconds, noise.amplitude, noise.attack, noise.decay, noise.release);
    m_Noise = true;
    m_Seconds = std::max(1e-6, static_cast<double>(noise.seconds));
    // Xorshift never leaves a zero state, so seed 0 becomes 1.
    m_State = noise.seed ? noise.seed : 1;
    m_LowHz = noise.lowHz;
    m_HighHz = noise.highHz;
    m_EndLowHz = noise.endLowHz > 0.0f ? noise.endLowHz : noise.lowHz;
    m_EndHighHz = noise.endHighHz > 0.0f ? noise.endHighHz : noise.highHz;
    m_Steep = noise.steep;
    m_Moving = m_EndLowHz != m_LowHz || m_EndHighHz != m_HighHz;
    m_Low = m_Low2 = m_High = 0.0;
}

void NoteVoice::Control() {
    const double f = static_cast<double>(m_Done) / kSampleRate / m_Seconds;
    if (m_Noise) {
        m_AHigh = OnePoleCoefficient(m_HighHz * std::pow(m_EndHighHz / m_HighHz, f));
        m_ALow = OnePoleCoefficient(m_LowHz * std::pow(m_EndLowHz / m_LowHz, f));
        return;
    }
    double hz = m_Hz * std::exp(m_Glide * f);
    if (m_VibratoSemitones > 0.0) {
        const double t = static_cast<double>(m_Done) / kSampleRate;
        hz *= std::exp2(m_VibratoSemitones / 12.0 * std::sin(kTwoPi * m_VibratoHz * t));
    }
    m_Dt = hz / kSampleRate;
    if (m_Wave == Wave::Sine) {
        m_StepRe = std::cos(kTwoPi * m_Dt);
        m_StepIm = std::sin(kTwoPi * m_Dt);
        // The phasor's length drifts by rounding as it turns; pulled back to 1 here, it never
        // grows audible.
        const double k = 0.5 * (3.0 - (m_Re * m_Re + m_Im * m_Im));
        // One Newton step towards dividing by the length, with no square root: a squared length of
        // 1.0002 gives k = 0.9999.
        m_Re *= k;
        m_Im *= k;
    }
}

// `frame` must not be past m_Count, or the subtraction wraps. An attack that runs into the release
// is scaled by both; with 120 of 480 release frames left, the level is multiplied by a quarter.
double NoteVoice::LevelAt(std::size_t frame, double decayed) const {
    double level = frame < m_AttackFrames ? static_cast<double>(frame) * m_AttackStep : decayed;
    const std::size_t left = m_Count - frame;
    if (left < m_ReleaseFrames) level *= static_cast<double>(left) * m_ReleaseStep;
    return level;
}

void NoteVoice::BeginSegment() {
    // A segment ends at the next control frame, or sooner where the envelope turns a corner
    // (the attack's top, the release's start), so the envelope's straight pieces between
    // segment ends are exact there and a close enough chord of the decay elsewhere.
    std::size_t end = (m_Done / kControlFrames + 1) * kControlFrames;
    // In a long note with an attack of 100 frames, segments end at 32, 64, 96, 100 and 128.
    if (m_Done < m_AttackFrames) end = std::min(end, m_AttackFrames);
    // A release longer than the note starts at frame 0, already part faded, instead of wrapping
    // below zero.
    const std::size_t releaseStart = m_Count - std::min(m_Count, m_ReleaseFrames);
    if (m_Done < releaseStart) end = std::min(end, releaseStart);
    m_SegmentEnd = std::min(end, m_Count);
    const std::size_t length = m_SegmentEnd - m_Done;
    // The decay runs from the attack's top; segments never straddle it.
    double decayedEnd = m_Decayed;
    if (m_Done >= m_AttackFrames && m_DecayFactor < 1.0)
        decayedEnd *= length == kControlFrames
                          ? m_DecayPerControl
                          : std::pow(m_DecayFactor, static_cast<double>(length));
    m_Level = LevelAt(m_Done, m_Decayed);
    m_LevelStep = (LevelAt(m_SegmentEnd, decayedEnd) - m_Level) / static_cast<double>(length);
    m_Decayed = decayedEnd;
    // A note with nothing moving sets its pitch or band once, at its first frame.
    if (m_Moving || m_Done == 0) Control();
}

template <typename Next>
void NoteVoice::Run(float* out, std::size_t frames, Next next) {
    double level = m_Level;
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] += static_cast<float>(next() * level);
        level += m_LevelStep;
    }
    // Saved so that a segment cut by the end of a block resumes on the same slope.
    m_Level = level;
}

void NoteVoice::AddSegment(float* out, std::size_t frames) {
    const double gain = m_Amplitude;
    if (m_Noise) {
        Run(out, frames, [this, gain] {
            m_State ^= m_State << 13;
            m_State ^= m_State >> 17;
            m_State ^= m_State << 5;
            // The state runs from 1 to 2^32 - 1, so this stays strictly between -1 and 1.
            const double white = static_cast<double>(m_State) / 2147483648.0 - 1.0;
            // m_AHigh comes from the band's top edge and so drives the low-pass; m_ALow, from the
            // bottom edge, drives m_High, which is subtracted below.
            m_Low += m_AHigh * (white - m_Low);
            double below = m_Low;
            if (m_Steep) {
                m_Low2 += m_AHigh * (m_Low - m_Low2);
                below = m_Low2;
            }
            // What lies below the band, low-passed again, is taken away.
            m_High += m_ALow * (below - m_High);
            return (below - m_High) * gain;
        });
        return;
    }
    const double a = m_Lowpass;
    const double dt = m_Dt;
    const auto filtered = [this, a, gain](double raw) {
        m_Filtered += a * (raw - m_Filtered);
        return m_Filtered * gain;
    };
    const auto advance = [this, dt] {
        m_Phase += dt;
        if (m_Phase >= 1.0) m_Phase -= 1.0;
    };
    switch (m_Wave) {
        case Wave::Sine:
            Run(out, frames, [&] {
                const double raw = m_Im;
                // Turns the phasor by one frame's angle. Both new parts need the old m_Re, so it
                // is replaced last.
                const double re = m_Re * m_StepRe - m_Im * m_StepIm;
                m_Im = m_Re * m_StepIm + m_Im * m_StepRe;
                m_Re = re;
                return filtered(raw);
            });
            break;
        case Wave::Triangle:
            Run(out, frames, [&] {
                const double raw = 1.0 - 4.0 * std::abs(m_Phase - 0.5);
                advance();
                return filtered(raw);
            });
            break;
        case Wave::Square:
            Run(out, frames, [&] {
                // The wave jumps up at phase 0 and down at 0.5, so the second correction is half a
                // cycle off and subtracted. At phase 0 the sum is 1 - 1 = 0, the middle of the
                // jump.
                double raw = (m_Phase < 0.5 ? 1.0 : -1.0) + Blep(m_Phase, dt);
                double shifted = m_Phase + 0.5;
                if (shifted >= 1.0) shifted -= 1.0;
                raw -= Blep(shifted, dt);
                advance();
                return filtered(raw);
            });
            break;
        case Wave::Saw:
            Run(out, frames, [&] {
                const double raw = 2.0 * m_Phase - 1.0 - Blep(m_Phase, dt);
                advance();
                return filtered(raw);
            });
            break;
    }
}

// When the note ends inside the block, the rest of `out` is left untouched.
bool NoteVoice::Add(float* out, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames && m_Done < m_Count) {
        if (m_Done == m_SegmentEnd) BeginSegment();
        const std::size_t n = std::min(frames - done, m_SegmentEnd - m_Done);
        AddSegment(out + done, n);
        done += n;
        m_Done += n;
    }
    return m_Done < m_Count;
}

void AddTone(std::vector<float>& buffer, double atSeconds, const Tone& tone) {
    const std::size_t start = Frames(atSeconds);
    NoteVoice voice;
    voice.Start(tone);
    // Grown before data() is taken, as a resize may move the storage.
    Reserve(buffer, start + voice.FramesLeft());
    voice.Add(buffer.data() + start, voice.FramesLeft());
}

void AddNoise(std::vector<float>& buffer, double atSeconds, const Noise& noise) {
    const std::size_t start = Frames(atSeconds);
    NoteVoice voice;
    voice.Start(noise);
    Reserve(buffer, start + voice.FramesLeft());
    voice.Add(buffer.data() + start, voice.FramesLeft());
}

void Normalize(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer)
        largest = std::max(largest, std::abs(s));
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (float& s : buffer)
        s *= k;
}

void FoldLoop(std::vector<float>& buffer, std::size_t loopFrames) {
    if (loopFrames == 0) {
        buffer.clear();
        return;
    }
    Reserve(buffer, loopFrames);
    // With a loop of 100 frames, frame 250 is added to frame 50, so a tail longer than the loop
    // wraps as often as it needs. Frames read here are never written, so nothing is added twice.
    for (std::size_t i = loopFrames; i < buffer.size(); ++i)
        buffer[i % loopFrames] += buffer[i];
    buffer.resize(loopFrames);
}

}  // namespace engine::audio::synth
