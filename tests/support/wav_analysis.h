#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

/// Measures of a mix, for tests that check what a player would hear without a speaker: the
/// peak, the loudness over short windows, where sounds begin, quiet stretches, jumps from one
/// sample to the next and where the energy sits in the spectrum.
namespace audio_analysis {

inline constexpr int kRate = 48000;

inline std::vector<float> ToFloat(std::span<const std::int16_t> pcm) {
    std::vector<float> out(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return out;
}

inline float Peak(std::span<const float> x) {
    float peak = 0.0f;
    for (float s : x)
        peak = std::max(peak, std::abs(s));
    return peak;
}

/// Root-mean-square level of consecutive windows of `window` samples.
inline std::vector<float> WindowRms(std::span<const float> x, std::size_t window) {
    std::vector<float> out;
    for (std::size_t at = 0; at + window <= x.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i)
            sum += double(x[i]) * x[i];
        out.push_back(static_cast<float>(std::sqrt(sum / window)));
    }
    return out;
}

/// Where sounds begin, in samples. The mix is split at about 700 Hz, as the ear hears a low
/// thump apart from a high ting ringing over it; a sound begins where either band's level over
/// a 128-sample window (2.7 ms) is at least `rise` times the window before and above `floor`.
/// After an onset, 25 ms pass before the next can be found, so one attack counts once.
inline std::vector<std::size_t> Onsets(std::span<const float> x, float rise = 2.0f,
                                       float floor = 0.005f) {
    constexpr std::size_t kWindow = 128;
    constexpr std::size_t kRefractory = kRate / 40 / kWindow;
    std::vector<float> low(x.size());
    std::vector<float> high(x.size());
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * 700.0f / kRate);
    float state = 0.0f;
    for (std::size_t i = 0; i < x.size(); ++i) {
        state += a * (x[i] - state);
        low[i] = state;
        high[i] = x[i] - state;
    }
    const std::vector<float> bands[] = {WindowRms(low, kWindow), WindowRms(high, kWindow)};
    std::vector<std::size_t> onsets;
    std::size_t quietUntil = 0;
    for (std::size_t i = 1; i < bands[0].size(); ++i) {
        if (i < quietUntil) continue;
        for (const std::vector<float>& level : bands) {
            if (level[i] >= floor && level[i] >= rise * level[i - 1]) {
                onsets.push_back(i * kWindow);
                quietUntil = i + kRefractory;
                break;
            }
        }
    }
    return onsets;
}

/// The longest run of samples, in samples, lying in windows of `window` whose level is below
/// `threshold`, counted from `from`.
inline std::size_t LongestQuiet(std::span<const float> x, float threshold, std::size_t window,
                                std::size_t from = 0) {
    const std::vector<float> level = WindowRms(x.subspan(std::min(from, x.size())), window);
    std::size_t longest = 0;
    std::size_t run = 0;
    for (float l : level) {
        run = l < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * window;
}

/// The largest change from one sample to the next within [from, to).
inline float MaxStep(std::span<const float> x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    float step = 0.0f;
    for (std::size_t i = from + 1; i < to; ++i)
        step = std::max(step, std::abs(x[i] - x[i - 1]));
    return step;
}

/// The power in each DFT bin (bin k is k * kRate / length hertz) of the first `length` samples
/// under a Hann window, up to 16 kHz. A plain DFT: slow, but a test sound is short.
inline std::vector<double> PowerSpectrum(std::span<const float> x, std::size_t length = 2048) {
    length = std::min(length, x.size());
    std::vector<double> power;
    if (length < 2) return power;
    const double pi = std::numbers::pi;
    for (std::size_t k = 0; k < length / 3; ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < length; ++n) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * pi * n / (length - 1));
            sum += x[n] * w * std::polar(1.0, -2.0 * pi * double(k) * n / length);
        }
        power.push_back(std::norm(sum));
    }
    return power;
}

/// The power-weighted mean frequency in hertz of a PowerSpectrum of `length` samples: how
/// bright a sound is.
inline float SpectralCentroid(const std::vector<double>& power, std::size_t length = 2048) {
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += power[k] * k * kRate / length;
        total += power[k];
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

inline float SpectralCentroid(std::span<const float> x, std::size_t length = 2048) {
    return SpectralCentroid(PowerSpectrum(x, length), std::min(length, x.size()));
}

/// Geometric over arithmetic mean of the power above 100 Hz: near 0 for a few clear tones,
/// toward 1 for noise.
inline float SpectralFlatness(const std::vector<double>& power, std::size_t length = 2048) {
    double logSum = 0.0;
    double sum = 0.0;
    std::size_t bins = 0;
    for (std::size_t k = 100 * length / kRate + 1; k < power.size(); ++k) {
        logSum += std::log(power[k] + 1e-20);
        sum += power[k];
        ++bins;
    }
    if (bins == 0 || sum <= 0.0) return 0.0f;
    return static_cast<float>(std::exp(logSum / bins) / (sum / bins));
}

/// The share of a PowerSpectrum's power (of `length` samples) that lies above `hz`: how much
/// of a sound is hiss at the top.
inline float PowerShareAbove(const std::vector<double>& power, float hz,
                             std::size_t length = 2048) {
    double above = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        if (double(k) * kRate / length > hz) above += power[k];
    }
    return total > 0.0 ? static_cast<float>(above / total) : 0.0f;
}

/// The loudest stretch of `window` samples (stepping by a quarter window): the level a
/// listener remembers a short sound by, whether it is one hit or a held chord.
inline float LoudestRms(std::span<const float> x, std::size_t window) {
    float loudest = 0.0f;
    const std::size_t hop = std::max<std::size_t>(1, window / 4);
    for (std::size_t at = 0; at < x.size(); at += hop) {
        const std::size_t n = std::min(window, x.size() - at);
        double sum = 0.0;
        for (std::size_t i = at; i < at + n; ++i)
            sum += double(x[i]) * x[i];
        loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / window)));
    }
    return loudest;
}

/// Seconds from the start until the level has fallen for good below `fraction` of the peak.
inline double AudibleSeconds(std::span<const float> x, float fraction = 0.01f) {
    const float limit = Peak(x) * fraction;
    std::size_t last = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > limit) last = i;
    return static_cast<double>(last) / kRate;
}

}  // namespace audio_analysis
