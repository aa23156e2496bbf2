/*
 * Builds sounds by adding synthesised notes and filtered noise into a float buffer that the caller
 * owns. AddTone and AddNoise turn times into frames, grow the buffer with silence, then run a
 * sample loop in which a source is filtered, shaped by Envelope and summed onto what is already
 * there, so calls can overlap. Normalize and FoldLoop work on the finished mix. Folding adds
 * samples together and can raise the peak, so a loop that must keep to a level is normalised after
 * it is folded.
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
    // Just after the jump the correction runs from -1 at t = 0 up to 0 at t = dt; just before the
    // wrap it runs from 0 up to 1. A square of +1 and -1 thus meets at 0 from both sides.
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

// `phase` must lie in [0, 1), and `dt` is the part of a cycle that one sample covers.
double Oscillate(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += Blep(phase, dt);
            // The square also falls at half a cycle, so the phase is moved by 0.5 to bring that
            // jump to Blep's wrap point, and subtracted because it goes down.
            double shifted = phase + 0.5;
            if (shifted >= 1.0) shifted -= 1.0;
            return v - Blep(shifted, dt);
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - Blep(phase, dt);
    }
    return 0.0;
}

/// Level of an envelope at `t` seconds into a sound of `length` seconds.
double Envelope(double t, double length, float attack, float decay, float release) {
    // The three stages multiply, so they may overlap in a short sound. With release 0.01 and 0.005
    // seconds left, the level is halved.
    double level = attack > 0.0f && t < attack ? t / attack : 1.0;
    if (decay > 0.0f && t > attack) level *= std::exp(-(t - attack) / decay);
    const double left = length - t;
    if (release > 0.0f && left < release) level *= std::max(0.0, left / release);
    return level;
}

double OnePoleCoefficient(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
}

void Reserve(std::vector<float>& buffer, std::size_t end) {
    if (buffer.size() < end) buffer.resize(end, 0.0f);
}

}  // namespace

// Negative times count as 0, which keeps the cast to an unsigned type valid.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

float NoteHz(float semitonesFromA4) {
    return 440.0f * std::exp2(semitonesFromA4 / 12.0f);
}

void AddTone(std::vector<float>& buffer, double atSeconds, const Tone& tone) {
    const std::size_t start = Frames(atSeconds);
    const std::size_t count = Frames(tone.seconds);
    Reserve(buffer, start + count);
    const double endHz = tone.endHz > 0.0f ? tone.endHz : tone.hz;
    // Glide is linear in the logarithm of the frequency, so `hz` must be above 0. From 440 to 880
    // Hz the halfway point is about 622 Hz.
    const double glide = std::log(endHz / tone.hz);
    // A coefficient of 1 makes `filtered` equal `raw`, which is how no filter is expressed.
    const double a = tone.lowpassHz > 0.0f ? OnePoleCoefficient(tone.lowpassHz) : 1.0;
    double phase = 0.0;
    double filtered = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double hz = tone.hz * std::exp(glide * t / tone.seconds);
        if (tone.vibratoSemitones > 0.0f)
            hz *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        const double dt = hz / kSampleRate;
        const double raw = Oscillate(tone.wave, phase, dt);
        filtered += a * (raw - filtered);
        const double level = Envelope(t, tone.seconds, tone.attack, tone.decay, tone.release);
        buffer[start + n] += static_cast<float>(filtered * level * tone.amplitude);
        // Phase is accumulated rather than computed from `t`, so a changing frequency bends the
        // wave without clicks; the floor keeps it in [0, 1).
        phase += dt;
        phase -= std::floor(phase);
    }
}

void AddNoise(std::vector<float>& buffer, double atSeconds, const Noise& noise) {
    const std::size_t start = Frames(atSeconds);
    const std::size_t count = Frames(noise.seconds);
    Reserve(buffer, start + count);
    // Xorshift never leaves a state of 0, so a zero seed becomes 1. Equal seeds give equal noise.
    std::uint32_t state = noise.seed ? noise.seed : 1;
    const double endLow = noise.endLowHz > 0.0f ? noise.endLowHz : noise.lowHz;
    const double endHigh = noise.endHighHz > 0.0f ? noise.endHighHz : noise.highHz;
    double low = 0.0;   // low-passed once: removes what lies above the band
    double high = 0.0;  // that, low-passed again below the band, is taken away
    double aHigh = 0.0;
    double aLow = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        // The band glides slowly next to the sample rate: new filter coefficients every 32
        // samples cost a fraction and sound the same.
        if (n % 32 == 0) {
            const double f = noise.seconds > 0.0f ? t / noise.seconds : 0.0;
            aHigh = OnePoleCoefficient(noise.highHz * std::pow(endHigh / noise.highHz, f));
            aLow = OnePoleCoefficient(noise.lowHz * std::pow(endLow / noise.lowHz, f));
        }
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        low += aHigh * (white - low);
        high += aLow * (low - high);
        const double level = Envelope(t, noise.seconds, noise.attack, noise.decay, noise.release);
        buffer[start + n] += static_cast<float>((low - high) * level * noise.amplitude);
    }
}

void Normalize(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer)
        largest = std::max(largest, std::abs(s));
    // Silence returns here, before the division by `largest`.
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
    // Frame 250 of a 100-frame loop lands on frame 50. Targets lie below `loopFrames`, so no tail
    // sample is read after being changed.
    for (std::size_t i = loopFrames; i < buffer.size(); ++i)
        buffer[i % loopFrames] += buffer[i];
    buffer.resize(loopFrames);
}

}  // namespace engine::audio::synth
