// The voice mixer against small made-up sounds: which voice a play takes or steals, that a loop
// wraps and a stolen voice stops without a click, volume and pitch, the two switches, pausing
// and the time scale, the music's cross-fade, the limiter, and that playing never allocates.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/allocation_counter.h"
#include "support/wav_analysis.h"

namespace {

using engine::audio::kSampleRate;
using engine::audio::Mixer;
using engine::audio::MusicTrack;
using engine::audio::Sound;
using engine::audio::SoundBank;
using engine::audio::SoundId;

// Starts at phase zero, so the value at any frame can be worked out and a test can compare a mix
// with a frame of a reference sine. It loops without a jump only when hz * frames / kSampleRate is
// whole: 300 Hz over one second is 300 periods.
std::vector<float> Sine(double hz, std::size_t frames, float amplitude = 0.25f) {
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate));
    return out;
}

Sound Named(const char* name, std::vector<float> samples, int priority = 0) {
    Sound s;
    s.name = name;
    s.samples = std::move(samples);
    s.priority = priority;
    return s;
}

// Googletest builds a new fixture for each test, so sounds and their ids never carry over. Calls
// to Mix on one mixer follow on from each other, and joined together they are one unbroken output.
// Each call makes a new vector, which is why the allocation test calls the mixer's own Mix
// instead.
struct MixerFixture : testing::Test {
    SoundBank bank;
    std::vector<float> Mix(Mixer& mixer, std::size_t frames) {
        std::vector<float> out(frames);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

// --- voices --------------------------------------------------------------------------------

struct StealCase {
    const char* name;
    /// Priorities of the sounds started on voices 0, 1, ... in that order (all 16 busy).
    std::vector<int> busy;
    // Also an index into the test's three sounds, so it and the entries of busy must be 0, 1 or 2.
    int newPriority;
    int expectedVoice;  ///< -1: the play is dropped
};

class VoiceStealing : public MixerFixture, public testing::WithParamInterface<StealCase> {};

TEST_P(VoiceStealing, TakesTheLowestPriorityThenTheOldestAndDropsWhatRanksBelowAll) {
    const StealCase& c = GetParam();
    // One sound for each priority, stored at the index equal to it. Each lasts a second and
    // nothing is mixed in this test, so no voice comes free by finishing.
    SoundId byPriority[3];
    for (int p = 0; p < 3; ++p)
        byPriority[p] = bank.AddSound(
            Named(("p" + std::to_string(p)).c_str(), std::vector<float>(kSampleRate, 0.01f), p));
    Mixer mixer(bank);
    // Checks the premise of the table: free voices are taken in the order 0, 1, 2 and so on, so a
    // lower voice number means an older sound.
    for (std::size_t v = 0; v < c.busy.size(); ++v)
        ASSERT_EQ(mixer.Play(byPriority[c.busy[v]]), static_cast<int>(v));
    ASSERT_EQ(mixer.ActiveVoices(), Mixer::kVoiceCount);
    EXPECT_EQ(mixer.Play(byPriority[c.newPriority]), c.expectedVoice) << c.name;
    // The count stays full either way: a steal swaps one sound for another, and a dropped play
    // leaves the voices as they were.
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoiceCount);
}

// Fills all voices with one priority, then overwrites the listed ones: Busy(2, {{9, 1}}) is
// sixteen entries of 2 except for a 1 on voice 9.
std::vector<int> Busy(int priority, std::initializer_list<std::pair<int, int>> exceptions = {}) {
    std::vector<int> busy(Mixer::kVoiceCount, priority);
    for (auto [voice, p] : exceptions)
        busy[static_cast<std::size_t>(voice)] = p;
    return busy;
}

// An equal priority is enough to steal, as the first case shows; only a play ranking below all
// voices returns -1. In the third, voices 4 and 11 both hold 0 and 4 started first, so it goes.
// Tests are named by index because googletest takes only letters, digits and underscores there,
// and the case names hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Mixer, VoiceStealing,
    testing::Values(StealCase{"equal priorities: the oldest goes", Busy(1), 1, 0},
                    StealCase{"a lower priority goes first, however new", Busy(2, {{9, 1}}), 2, 9},
                    StealCase{"of two low ones the older goes", Busy(2, {{4, 0}, {11, 0}}), 1, 4},
                    StealCase{"a higher new sound takes a lower one", Busy(1), 2, 0},
                    StealCase{"below every busy voice: dropped", Busy(2), 1, -1}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

TEST_F(MixerFixture, AFreeVoiceIsTakenBeforeAnyIsStolenAndAFinishedSoundFreesItsVoice) {
    const SoundId shortOne = bank.AddSound(Named("short", std::vector<float>(100, 0.1f)));
    const SoundId longOne = bank.AddSound(Named("long", std::vector<float>(10000, 0.1f)));
    Mixer mixer(bank);
    EXPECT_EQ(mixer.Play(shortOne), 0);
    EXPECT_EQ(mixer.Play(longOne), 1);
    // 200 frames outlast the short sound's 100 but not the long one's 10000, so only voice 0 comes
    // free.
    Mix(mixer, 200);
    EXPECT_FALSE(mixer.VoiceSound(0));
    EXPECT_EQ(mixer.VoiceSound(1), longOne);
    EXPECT_EQ(mixer.Play(longOne), 0);
}

TEST_F(MixerFixture, AStolenVoiceFadesOutInsteadOfStoppingDead) {
    // Full-scale square-ish tone: cutting it mid-wave would jump by its whole height.
    const SoundId loud = bank.AddSound(Named("loud", Sine(50.0, kSampleRate, 0.3f)));
    // Silent samples still keep a voice busy, so they fill the other fifteen without adding to the
    // output; what is heard is the loud tone alone.
    const SoundId quiet = bank.AddSound(Named("quiet", std::vector<float>(kSampleRate, 0.0f)));
    Mixer mixer(bank);
    mixer.Play(loud);
    for (int i = 1; i < Mixer::kVoiceCount; ++i)
        mixer.Play(quiet);
    Mix(mixer, 240);  // a quarter of the 50 Hz period: the tone is at its crest
    const std::vector<float> before = Mix(mixer, 1);
    EXPECT_EQ(mixer.Play(quiet), 0);  // steals the loud tone, the oldest
    const std::vector<float> after = Mix(mixer, 2000);
    // The frame mixed before the steal has to be in front, since the jump of a hard cut would lie
    // between it and the first frame after.
    std::vector<float> joined = before;
    joined.insert(joined.end(), after.begin(), after.end());
    // A 4 ms fade of a 0.24 crest: about 0.001 a sample, far below the 0.24 of a cut.
    EXPECT_LT(audio_analysis::MaxStep(joined), 0.01f);
    EXPECT_NEAR(joined.back(), 0.0f, 1e-6f);
}

// --- loops ---------------------------------------------------------------------------------

struct SeamCase {
    const char* name;
    double periods;  ///< of a sine over the track
    // True for a track whose ends do not meet. That case shows the measurement does notice a jump,
    // so the cases without one mean something.
    bool clicks;
};

class LoopSeam : public MixerFixture, public testing::WithParamInterface<SeamCase> {};

TEST_P(LoopSeam, AWholeNumberOfPeriodsWrapsWithoutAJumpAndAPartOneIsCaught) {
    const SeamCase& c = GetParam();
    constexpr std::size_t kLength = 4800;
    // Works out to 10 Hz for each period: 1 gives 10 Hz, 7 gives 70 Hz and 6.25 gives 62.5 Hz, all
    // over the same 4800 frames.
    const double hz = c.periods * kSampleRate / kLength;
    const SoundId track = bank.AddMusic({"loop", Sine(hz, kLength, 0.4f), 1.0f, {}});
    Mixer mixer(bank);
    mixer.SetMasterVolume(1.0f);
    // With no fade and the master volume at 1, the output has the track's own height of 0.4, which
    // the slope below relies on.
    mixer.PlayMusic(track, 0.0f);
    // Three times round, so that the first can be compared with the third, which ends at frame
    // 14400.
    const std::vector<float> out = Mix(mixer, kLength * 3 + 100);
    // The steepest a sine of this pitch gets, sample to sample, with a little room.
    const float slope = 0.4f * static_cast<float>(2.0 * std::numbers::pi * hz / kSampleRate);
    // Looks only at the few frames around the first wrap. With 6.25 periods the track ends near
    // its crest of 0.4 and starts again at 0, a step of about 0.4 against a slope of about 0.003.
    const float seam = audio_analysis::MaxStep(out, kLength - 2, kLength + 2);
    if (c.clicks) {
        EXPECT_GT(seam, 10.0f * slope) << c.name;
    } else {
        EXPECT_LE(audio_analysis::MaxStep(out), slope * 1.01f) << c.name;
        // Gapless: every time round is the same samples, with none dropped or repeated.
        for (std::size_t i = 0; i < kLength; ++i)
            ASSERT_EQ(out[i], out[i + 2 * kLength]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixer, LoopSeam,
                         testing::Values(SeamCase{"one period", 1.0, false},
                                         SeamCase{"seven periods", 7.0, false},
                                         SeamCase{"a quarter period short", 6.25, true}),
                         [](const auto& paramInfo) {
                             return "Case" + std::to_string(paramInfo.index);
                         });

TEST_F(MixerFixture, CrossFadeNeverFallsSilentAndEndsOnTheNewTrack) {
    const SoundId a = bank.AddMusic({"a", Sine(300.0, kSampleRate, 0.3f), 1.0f, {}});
    const SoundId b = bank.AddMusic({"b", Sine(450.0, kSampleRate, 0.3f), 1.0f, {}});
    Mixer mixer(bank);
    mixer.PlayMusic(a, 0.0f);
    Mix(mixer, 1000);
    mixer.PlayMusic(b, 0.25f);
    // Half a second holds the whole 0.25 s fade and as long again of b alone. Either track by
    // itself has an RMS of about 0.17 (0.3 * 0.8 / √2), so the floor of 0.1 allows a dip during
    // the fade but no gap, in windows of 10 ms.
    const std::vector<float> fade = Mix(mixer, kSampleRate / 2);
    for (float level : audio_analysis::WindowRms(fade, 480))
        EXPECT_GT(level, 0.1f);
    EXPECT_EQ(mixer.CurrentMusic(), b);
    // Asking for the track that plays does not restart it: b goes on from 24000 samples in.
    mixer.PlayMusic(b, 0.25f);
    const std::vector<float> next = Mix(mixer, 100);
    const std::vector<float> ref = Sine(450.0, kSampleRate, 0.3f);
    // The 0.8 is the default master volume, which this test leaves alone.
    EXPECT_NEAR(next[50], ref[24050] * 0.8f, 1e-3f);
}

TEST_F(MixerFixture, ComingBackToAFadingTrackPicksItUpWhereItIs) {
    const SoundId a = bank.AddMusic({"a", Sine(300.0, kSampleRate, 0.3f), 1.0f, {}});
    const SoundId b = bank.AddMusic({"b", Sine(450.0, kSampleRate, 0.3f), 1.0f, {}});
    Mixer mixer(bank);
    mixer.PlayMusic(a, 0.0f);
    Mix(mixer, 4800);
    mixer.PlayMusic(b, 1.0f);
    // Only 2400 of the fade's 48000 frames have gone by, so a is still sounding when it is asked
    // for again. Its position moves on while it fades, which is why these frames count towards the
    // 16800.
    Mix(mixer, 2400);
    mixer.PlayMusic(a, 0.1f);
    // Twice the 4800 frames of the 0.1 s fade back, so b is gone before a is compared with its
    // reference.
    Mix(mixer, 9600);
    EXPECT_EQ(mixer.CurrentMusic(), a);
    // a, alone again, is 16800 samples in: not restarted at 0.
    const std::vector<float> out = Mix(mixer, 100);
    const std::vector<float> ref = Sine(300.0, kSampleRate, 0.3f);
    EXPECT_NEAR(out[50], ref[16850] * 0.8f, 1e-3f);
}

// --- volume, pitch, variation --------------------------------------------------------------

TEST_F(MixerFixture, VolumeScalesAndPitchResamples) {
    // The height of a ramp tells how far into the sound the mixer is reading, so one sample checks
    // volume and pitch together.
    const std::vector<float> ramp = [] {
        std::vector<float> r(4800);
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = 0.5f * static_cast<float>(i) / 4800.0f;
        return r;
    }();
    const SoundId id = bank.AddSound(Named("ramp", ramp));
    struct Case {
        float volume, pitch;
        double seconds;  ///< how long the sound lasts
    };
    // The length is 0.1 s divided by the pitch, and the volume must not change it: pitch 2 lasts
    // 0.05 s, pitch 0.5 lasts 0.2 s.
    for (const Case c : {Case{1.0f, 1.0f, 0.1}, Case{0.5f, 1.0f, 0.1}, Case{1.0f, 2.0f, 0.05},
                         Case{0.5f, 0.5f, 0.2}}) {
        Mixer mixer(bank);
        mixer.SetMasterVolume(1.0f);
        mixer.Play(id, c.volume, c.pitch);
        const std::vector<float> out = Mix(mixer, kSampleRate);
        // The ramp rises from zero, so its first frames lie under the threshold: about 38 of them
        // at volume 0.5 and pitch 0.5. The tolerance of 0.001 s is 48 frames and covers that.
        EXPECT_NEAR(audio_analysis::AudibleSeconds(out, 0.001f), c.seconds, 0.001)
            << c.volume << " " << c.pitch;
        // Halfway through, the ramp is at half its height, times the volume.
        const auto half = static_cast<std::size_t>(c.seconds * kSampleRate / 2);
        EXPECT_NEAR(out[half], 0.25f * c.volume, 0.002f) << c.volume << " " << c.pitch;
    }
}

TEST_F(MixerFixture, VariationSpreadsEachPlayWithinItsRangeAndRepeatsForTheSameSeed) {
    Sound s = Named("varied", std::vector<float>(4800, 0.2f));
    s.pitchVariation = 2.0f;
    s.volumeVariation = 0.5f;
    const SoundId id = bank.AddSound(s);
    // Plays the sound 40 times on a new mixer with the given seed and returns the length and level
    // of each play. The 9600 frames mixed per play outlast the longest possible one, about 5390
    // frames, so plays never overlap. The samples are steady, so any early frame gives the level.
    auto lengthsAndLevels = [&](std::uint32_t seed) {
        std::vector<std::pair<double, float>> out;
        Mixer mixer(bank, seed);
        mixer.SetMasterVolume(1.0f);
        for (int i = 0; i < 40; ++i) {
            mixer.Play(id);
            const std::vector<float> mixed = Mix(mixer, 9600);
            out.emplace_back(audio_analysis::AudibleSeconds(mixed, 0.001f), mixed[10]);
        }
        return out;
    };
    const auto plays = lengthsAndLevels(7);
    double shortest = 1.0, longest = 0.0;
    float quietest = 1.0f, loudest = 0.0f;
    for (auto [seconds, level] : plays) {
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    // Two semitones either way: 0.1 s / 2^(±2/12).
    EXPECT_GE(shortest, 0.1 / std::exp2(2.0 / 12.0) - 0.001);
    // In numbers, the lengths run from about 0.089 s to 0.112 s.
    EXPECT_LE(longest, 0.1 * std::exp2(2.0 / 12.0) + 0.001);
    // Rules out a variation that is ignored: without this and the check on the levels below, 40
    // equal plays would pass the range checks.
    EXPECT_GT(longest - shortest, 0.01);
    // The volume only goes down from the sound's own level: a variation of 0.5 gives 0.1 to 0.2
    // here.
    EXPECT_GE(quietest, 0.2f * 0.5f - 1e-4f);
    EXPECT_LE(loudest, 0.2f + 1e-4f);
    EXPECT_GT(loudest - quietest, 0.03f);
    EXPECT_EQ(plays, lengthsAndLevels(7));
    EXPECT_NE(plays, lengthsAndLevels(8));
}

TEST_F(MixerFixture, EachPlayTakesATakeOtherThanTheLastAndEveryTakeComesRound) {
    // Takes told apart by their steady level: 0.1, 0.2, 0.3 (and 0.4 for four).
    for (std::size_t count : {std::size_t{2}, std::size_t{4}}) {
        Sound s = Named("takes", std::vector<float>(480, 0.1f));
        // The sound's own samples are the first take and moreTakes holds the rest, so take t has
        // the level 0.1 * (t + 1).
        for (std::size_t t = 1; t < count; ++t)
            s.moreTakes.emplace_back(480, 0.1f * static_cast<float>(t + 1));
        const SoundId id = bank.AddSound(s);
        Mixer mixer(bank, 3);
        mixer.SetMasterVolume(1.0f);
        std::vector<int> heard(count, 0);
        int last = -1;
        for (int i = 0; i < 60; ++i) {
            mixer.Play(id);
            // Turns the level back into a take number: 0.3 becomes 3, then take 2. Silence would
            // give -1 and fail the next check. Mixing 960 frames lets the 480 of a take end before
            // the next play.
            const int take = static_cast<int>(std::lround(Mix(mixer, 960)[100] * 10.0f)) - 1;
            ASSERT_GE(take, 0);
            ASSERT_LT(take, static_cast<int>(count));
            EXPECT_NE(take, last) << "play " << i << " of " << count << " takes";
            ++heard[static_cast<std::size_t>(take)];
            last = take;
        }
        // Each take must come up at least half as often as an even share: 15 times of 60 with two
        // takes, 7 with four.
        for (std::size_t t = 0; t < count; ++t)
            EXPECT_GE(heard[t], 60 / static_cast<int>(count) / 2) << t << " of " << count;
    }
}

TEST_F(MixerFixture, TheLimiterKeepsAPileOfLoudVoicesBelowFullScale) {
    const SoundId loud = bank.AddSound(Named("loud", Sine(220.0, kSampleRate, 0.9f)));
    Mixer mixer(bank);
    mixer.SetMasterVolume(1.0f);
    // All sixteen start on the same frame and so stay in phase: their crests add up to 16 * 0.9 =
    // 14.4, far past full scale.
    for (int i = 0; i < Mixer::kVoiceCount; ++i)
        mixer.Play(loud);
    const std::vector<float> out = Mix(mixer, 4800);
    // A peak above the knee shows that the limiter had work to do; otherwise the ceiling check
    // could pass on a mix that was merely quiet.
    EXPECT_GT(audio_analysis::Peak(out), Mixer::kLimiterKnee);
    EXPECT_LE(audio_analysis::Peak(out), Mixer::kLimiterCeiling);
}

// --- switches, pause, time scale -----------------------------------------------------------

TEST_F(MixerFixture, SwitchedOffFromTheStartTheMixIsExactlySilent) {
    const SoundId fx = bank.AddSound(Named("fx", Sine(440.0, kSampleRate)));
    const SoundId music = bank.AddMusic({"m", Sine(220.0, kSampleRate), 1.0f, {}});
    Mixer mixer(bank);
    mixer.SetEffectsEnabled(false);
    mixer.SetMusicEnabled(false);
    // The track is asked for while music is off, and must not be heard even with no fade. The
    // comparison is with exactly 0, so no faint remainder passes.
    mixer.PlayMusic(music, 0.0f);
    EXPECT_EQ(mixer.Play(fx), -1);
    for (float s : Mix(mixer, 9600))
        ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerFixture, SwitchingOffMidSoundFadesWithoutAClickAndDropsLaterPlays) {
    const SoundId fx = bank.AddSound(Named("fx", Sine(440.0, kSampleRate, 0.4f)));
    const SoundId music = bank.AddMusic({"m", Sine(220.0, kSampleRate, 0.4f), 1.0f, {}});
    Mixer mixer(bank);
    mixer.Play(fx);
    mixer.PlayMusic(music, 0.0f);
    std::vector<float> out = Mix(mixer, 1000);
    mixer.SetEffectsEnabled(false);
    mixer.SetMusicEnabled(false);
    EXPECT_EQ(mixer.Play(fx), -1);
    const std::vector<float> after = Mix(mixer, 4800);
    out.insert(out.end(), after.begin(), after.end());
    // The steepest step allowed: the two tones' heights add to 0.8, times the master volume of
    // 0.8, taken at the higher pitch of 440 Hz. The music at 220 Hz climbs half as fast, so the
    // real sum stays below this.
    const float slope =
        0.8f * 0.8f * static_cast<float>(2.0 * std::numbers::pi * 440 / kSampleRate);
    EXPECT_LT(audio_analysis::MaxStep(out), slope * 1.1f);
    // Both fades must be over within 480 frames, 10 ms, of the switch at frame 1000.
    EXPECT_EQ(audio_analysis::Peak(std::span(out).subspan(1000 + 480)), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerFixture, PauseOutputsSilenceAndResumesExactlyWhereItStopped) {
    const SoundId fx = bank.AddSound(Named("fx", Sine(330.0, 9600)));
    const SoundId music = bank.AddMusic({"m", Sine(110.0, kSampleRate), 1.0f, {}});
    auto start = [&](Mixer& m) {
        m.PlayMusic(music, 0.0f);
        m.Play(fx);
    };
    Mixer reference(bank);
    start(reference);
    // 6000 frames are the 2000 before the pause and the 4000 after it; the 5000 paused ones must
    // use up none of either sound. The effect is 9600 frames long, so it plays throughout.
    const std::vector<float> straight = Mix(reference, 6000);

    Mixer paused(bank);
    start(paused);
    std::vector<float> heard = Mix(paused, 2000);
    paused.SetPaused(true);
    for (float s : Mix(paused, 5000))
        ASSERT_EQ(s, 0.0f);
    paused.SetPaused(false);
    const std::vector<float> rest = Mix(paused, 4000);
    heard.insert(heard.end(), rest.begin(), rest.end());
    // Equal to the last bit, so a pause may neither skip a frame nor fade on its way in or out.
    EXPECT_EQ(heard, straight);
}

TEST_F(MixerFixture, EffectsFollowTheTimeScaleAndTheMusicDoesNot) {
    const SoundId fx = bank.AddSound(Named("fx", std::vector<float>(4800, 0.2f)));
    const SoundId music = bank.AddMusic({"m", Sine(100.0, 4800, 0.2f), 1.0f, {}});
    struct Case {
        float scale;
        double fxSeconds;  ///< how long the 0.1 s effect lasts
    };
    for (const Case c : {Case{1.0f, 0.1}, Case{0.5f, 0.2}, Case{0.25f, 0.4}}) {
        // Effect and music get a mixer each, so that the length of one is not hidden under the
        // sound of the other.
        Mixer fxOnly(bank);
        fxOnly.SetTimeScale(c.scale);
        fxOnly.Play(fx);
        EXPECT_NEAR(audio_analysis::AudibleSeconds(Mix(fxOnly, kSampleRate), 0.001f), c.fxSeconds,
                    0.001)
            << c.scale;
        Mixer musicOnly(bank);
        musicOnly.SetTimeScale(c.scale);
        musicOnly.PlayMusic(music, 0.0f);
        const std::vector<float> out = Mix(musicOnly, 9600);
        // At its own speed the track comes round every 4800 frames. Slowed to 0.25 it would be 2.5
        // periods further on after 4800 frames, with its sign turned over.
        for (std::size_t i = 0; i < 4800; ++i)
            ASSERT_EQ(out[i], out[i + 4800]) << c.scale;
    }
}

TEST_F(MixerFixture, ATimeScaleOfZeroHoldsAnEffectUntilTimeRunsAgain) {
    const SoundId fx = bank.AddSound(Named("fx", std::vector<float>(4800, 0.2f)));
    Mixer mixer(bank);
    mixer.Play(fx);
    Mix(mixer, 2400);
    mixer.SetTimeScale(0.0f);
    for (float s : Mix(mixer, 9600))
        ASSERT_EQ(s, 0.0f);
    // Held, not finished: the voice stays taken while it puts out silence, and the 2400 frames
    // left, 0.05 s, are heard once the scale is back at 1.
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    mixer.SetTimeScale(1.0f);
    const std::vector<float> rest = Mix(mixer, 4800);
    EXPECT_NEAR(audio_analysis::AudibleSeconds(rest, 0.001f), 0.05, 0.001);
}

TEST_F(MixerFixture, AScoredTrackPlayedAgainGoesOnFromTheSectionAfterTheOneItWasLeftIn) {
    // Three sections of 0.1 s, each one steady note of its own pitch.
    engine::audio::Score score;
    for (float hz : {200.0f, 300.0f, 450.0f})
        score.sections.push_back(
            {{{0, engine::audio::synth::Tone{.hz = hz, .seconds = 0.1f, .amplitude = 0.3f}}},
             4800});
    score.order = {0, 1, 2};
    const SoundId scored = bank.AddMusic({"scored", {}, 1.0f, score});
    const SoundId other = bank.AddMusic({"other", Sine(100.0, 4800, 0.1f), 1.0f, {}});
    // Measuring also moves the mixer on by 2048 frames. The first call leaves the score at 2048,
    // and the 4800 mixed next bring it to 6848, inside the second section, which spans 4800 to
    // 9600.
    auto heardHz = [&](Mixer& m) {
        const std::vector<float> out = Mix(m, 2048);
        return audio_analysis::SpectralCentroid(std::span<const float>(out), 2048);
    };
    Mixer mixer(bank);
    mixer.PlayMusic(scored, 0.0f);
    EXPECT_NEAR(heardHz(mixer), 200.0f, 40.0f);
    Mix(mixer, 4800);  // on into the second section
    mixer.PlayMusic(other, 0.01f);
    Mix(mixer, 4800);  // the scored track has faded out, left in its second section
    // No fade, so the other track does not blur the pitch measured next. The 60 Hz allowed around
    // 450 rules out both the first section's 200 and the second's 300.
    mixer.PlayMusic(scored, 0.0f);
    EXPECT_NEAR(heardHz(mixer), 450.0f, 60.0f);
}

// --- allocation ----------------------------------------------------------------------------

TEST_F(MixerFixture, PlayingAndMixingNeverAllocate) {
    const SoundId fx = bank.AddSound(Named("fx", Sine(440.0, 2400)));
    const SoundId a = bank.AddMusic({"a", Sine(110.0, kSampleRate), 1.0f, {}});
    engine::audio::Score score;
    score.sections.push_back({{{0, engine::audio::synth::Tone{.seconds = 0.5f}},
                               {100, engine::audio::synth::Noise{.seconds = 0.5f}}},
                              kSampleRate / 4});
    score.order = {0};
    const SoundId b = bank.AddMusic({"b", {}, 1.0f, score});
    Mixer mixer(bank);
    // Made once before the count is read, since the test's own buffers would count as well.
    // Sounds, score and mixer are also built by then, so only playing and mixing are measured.
    std::vector<float> out(1024);
    const long before = testing_support::g_Allocations.load();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i)
            mixer.Play(fx, 0.5f, 1.0f + 0.01f * i);  // steals, too
        // Switches between a plain and a scored track each round. The 0.05 s fade is 2400 frames
        // and a round mixes 1024, so each switch comes while the last fade is still running.
        mixer.PlayMusic(round % 2 ? a : b, 0.05f);
        mixer.SetTimeScale(round % 3 ? 1.0f : 0.5f);
        mixer.Mix(out.data(), out.size());
    }
    EXPECT_EQ(testing_support::g_Allocations.load() - before, 0);
}

}  // namespace
