// The game's effects, measured as a listener would judge them: each short, starting at once,
// peaking where it was made to and no louder; bright where it should sparkle; and each
// telling itself apart from the others by its length or where its energy sits.
#include "sound/effect_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "sound/sound_names.h"
#include "support/wav_analysis.h"

namespace {

namespace n = game::sounds;
using audio_analysis::kRate;

struct Measured {
    double seconds;  ///< until it has died away
    double peakAt;   ///< seconds to its loudest sample
    float peak;
    float centroidHz;  ///< brightness of its first 43 ms
    float flatness;    ///< 0 for clear notes, toward 1 for noise
    float hiss;        ///< share of the first 43 ms' power above 8 kHz
    float loudness;    ///< the loudest 0.4 s, RMS
};

const std::map<std::string, Measured>& Measures() {
    static const std::map<std::string, Measured> measures = [] {
        std::map<std::string, Measured> out;
        for (const auto& sound : game::MakeEffectSounds()) {
            const std::span<const float> x(sound.samples);
            std::size_t peakAt = 0;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (std::abs(x[i]) > std::abs(x[peakAt])) peakAt = i;
            const std::vector<double> power = audio_analysis::PowerSpectrum(x);
            out[sound.name] = {audio_analysis::AudibleSeconds(x),
                               double(peakAt) / kRate,
                               audio_analysis::Peak(x),
                               audio_analysis::SpectralCentroid(power),
                               audio_analysis::SpectralFlatness(power),
                               audio_analysis::PowerShareAbove(power, 8000.0f),
                               audio_analysis::LoudestRms(x, kRate * 2 / 5)};
        }
        return out;
    }();
    return measures;
}

TEST(EffectSounds, TheBankHoldsEveryNamedSoundOnceAndNothingElse) {
    const auto sounds = game::MakeEffectSounds();
    ASSERT_EQ(sounds.size(), n::kEffectNames.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].name, n::kEffectNames[i]);
        EXPECT_FALSE(sounds[i].samples.empty()) << sounds[i].name;
        for (const auto& take : sounds[i].moreTakes)
            EXPECT_FALSE(take.empty()) << sounds[i].name;
    }
}

TEST(EffectSounds, ShortSharpAndNeverNearFullScale) {
    struct Limit {
        std::string_view name;
        double longest;  ///< seconds
        double peakBy;   ///< seconds to the loudest sample: the sound is there at once
    };
    // Taps and ticks are over in a blink; the jingles may take their bar and a half; the
    // whoosh and the swish swell a moment before they peak.
    const Limit limits[] = {
        {n::kClick, 0.06, 0.005},   {n::kBarTick, 0.04, 0.005}, {n::kBarStop, 0.08, 0.005},
        {n::kBounce, 0.25, 0.02},   {n::kCoin, 0.4, 0.08},      {n::kConfetti, 0.45, 0.01},
        {n::kHoopBurst, 0.4, 0.02}, {n::kBonusHoop, 0.6, 0.35}, {n::kDunk, 0.45, 0.08},
        {n::kThrow, 0.5, 0.1},      {n::kWin, 1.4, 1.0},        {n::kLose, 1.5, 1.4},
        {n::kOvertake, 0.25, 0.07}, {n::kOvertaken, 0.35, 0.1}, {n::kOpponentWins, 0.6, 0.02},
        {n::kStumble, 0.25, 0.03}};
    // A new sound fails here until it is given its limits.
    for (std::string_view name : n::kEffectNames)
        EXPECT_TRUE(std::any_of(std::begin(limits), std::end(limits),
                                [&](const Limit& l) { return l.name == name; }))
            << name << " has no limits here";
    for (const Limit& l : limits) {
        const Measured& m = Measures().at(std::string(l.name));
        EXPECT_LE(m.seconds, l.longest) << l.name;
        EXPECT_LE(m.peakAt, l.peakBy) << l.name;
        EXPECT_LE(m.peak, 0.6f) << l.name;
        EXPECT_GE(m.peak, 0.2f) << l.name;
    }
}

TEST(EffectSounds, BrightWhereTheySparkleLowWhereTheyThump) {
    // The ting, the click and the tick live high; the bounce is a low rubbery body.
    // Passing the other runner is a lift; being passed, the opponent's win and a stumble sit
    // low, where they read as a setback.
    for (std::string_view bright : {n::kCoin, n::kClick, n::kBarTick, n::kConfetti, n::kOvertake})
        EXPECT_GT(Measures().at(std::string(bright)).centroidHz, 1500.0f) << bright;
    for (std::string_view low : {n::kBounce, n::kStumble, n::kOpponentWins, n::kOvertaken})
        EXPECT_LT(Measures().at(std::string(low)).centroidHz, 800.0f) << low;
    // The swish, the whoosh and the pop are air and paper; the ting and the jingles are notes.
    for (std::string_view noisy : {n::kDunk, n::kThrow, n::kConfetti})
        for (std::string_view tonal : {n::kCoin, n::kWin, n::kLose})
            EXPECT_GT(Measures().at(std::string(noisy)).flatness,
                      3.0f * Measures().at(std::string(tonal)).flatness)
                << noisy << " against " << tonal;
    EXPECT_LT(Measures().at(std::string(n::kLose)).centroidHz,
              Measures().at(std::string(n::kWin)).centroidHz);
}

TEST(EffectSounds, HoopsPopWithoutHissAndTheStingsMatchInLoudness) {
    // A hoop bursts every few seconds, with the dunk's swish: the crack keeps out of the top
    // octaves, where a burst of white noise would hiss, and the swish nearly so.
    for (std::string_view burst : {n::kHoopBurst, n::kBonusHoop})
        EXPECT_LT(Measures().at(std::string(burst)).hiss, 0.01f) << burst;
    EXPECT_LT(Measures().at(std::string(n::kDunk)).hiss, 0.05f);
    // Winning and losing are heard as equally loud, within a decibel and a half; the
    // opponent's win, mid-race, is below both.
    const float win = Measures().at(std::string(n::kWin)).loudness;
    const float lose = Measures().at(std::string(n::kLose)).loudness;
    EXPECT_LT(std::abs(20.0f * std::log10(win / lose)), 1.5f) << win << " against " << lose;
    EXPECT_LT(Measures().at(std::string(n::kOpponentWins)).loudness, std::min(win, lose));
}

TEST(EffectSounds, TheBounceHasTakesThatDiffer) {
    const auto sounds = game::MakeEffectSounds();
    const auto bounce = std::find_if(sounds.begin(), sounds.end(),
                                     [](const auto& s) { return s.name == n::kBounce; });
    ASSERT_NE(bounce, sounds.end());
    ASSERT_GE(bounce->TakeCount(), 3u);
    // Each take its own: at least a tenth apart in brightness or length from every other.
    for (std::size_t a = 0; a < bounce->TakeCount(); ++a) {
        for (std::size_t b = a + 1; b < bounce->TakeCount(); ++b) {
            const std::span<const float> x(bounce->Take(a)), y(bounce->Take(b));
            const float ca = audio_analysis::SpectralCentroid(x);
            const float cb = audio_analysis::SpectralCentroid(y);
            const double la = audio_analysis::AudibleSeconds(x);
            const double lb = audio_analysis::AudibleSeconds(y);
            EXPECT_TRUE(std::max(ca, cb) / std::min(ca, cb) > 1.1f ||
                        std::max(la, lb) / std::min(la, lb) > 1.1)
                << "takes " << a << " and " << b << ": " << ca << " Hz, " << cb << " Hz, " << la
                << " s, " << lb << " s";
        }
    }
}

TEST(EffectSounds, NoTwoSoundAlike) {
    // Apart when one lasts at least a third longer, is at least a quarter brighter, or is
    // noise where the other is notes.
    for (const auto& [a, ma] : Measures()) {
        for (const auto& [b, mb] : Measures()) {
            if (a >= b) continue;
            const double length =
                std::max(ma.seconds, mb.seconds) / std::min(ma.seconds, mb.seconds);
            const double bright =
                std::max(ma.centroidHz, mb.centroidHz) / std::min(ma.centroidHz, mb.centroidHz);
            const double noisier = std::max(ma.flatness, mb.flatness) /
                                   std::max(1e-6f, std::min(ma.flatness, mb.flatness));
            EXPECT_TRUE(length > 1.33 || bright > 1.25 || noisier > 3.0)
                << a << " and " << b << ": " << ma.seconds << " s, " << mb.seconds << " s, "
                << ma.centroidHz << " Hz, " << mb.centroidHz << " Hz, flatness " << ma.flatness
                << ", " << mb.flatness;
        }
    }
}

}  // namespace
