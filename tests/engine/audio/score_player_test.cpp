// A score played as it is made: the same samples as the notes made whole and added where they
// fall, however the mix cuts its calls, with notes ringing on over the next section and the
// order coming round; a full pool gives way without failing.
#include "engine/audio/score_player.h"

#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "support/wav_analysis.h"

namespace {

using engine::audio::Score;
using engine::audio::ScorePlayer;
using engine::audio::synth::Noise;
using engine::audio::synth::Tone;
using engine::audio::synth::Wave;

Tone Note(float hz, float seconds) {
    return {.wave = Wave::Square, .hz = hz, .seconds = seconds, .amplitude = 0.2f, .decay = 0.05f};
}

/// Two sections of 0.1 s: the first's last note rings 0.1 s into the second, whose own notes
/// (one a burst of noise) ring on past the order's end into the first again.
Score TwoSections() {
    Score score;
    score.sections.push_back({{{0, Note(220.0f, 0.05f)}, {2400, Note(330.0f, 0.15f)}}, 4800});
    score.sections.push_back(
        {{{100, Noise{.seconds = 0.03f, .amplitude = 0.3f, .seed = 7}}, {4000, Note(440.0f, 0.1f)}},
         4800});
    score.order = {0, 1};
    return score;
}

/// The score made offline: every note of the order, `rounds` times round, made whole with the
/// one-shot tools and added at its absolute frame.
std::vector<float> Offline(const Score& score, int rounds, std::size_t frames) {
    std::vector<float> out;
    std::int64_t start = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t entry : score.order) {
            for (const auto& note : score.sections[entry].notes) {
                const double at = static_cast<double>(start + note.at) / engine::audio::kSampleRate;
                if (const auto* tone = std::get_if<Tone>(&note.sound))
                    engine::audio::synth::AddTone(out, at, *tone);
                else
                    engine::audio::synth::AddNoise(out, at, std::get<Noise>(note.sound));
            }
            start += score.sections[entry].frames;
        }
    }
    out.resize(frames, 0.0f);
    return out;
}

TEST(ScorePlayer, MakesWhatTheNotesMadeWholeWouldHoweverTheCallsAreCut) {
    const Score score = TwoSections();
    const std::size_t frames = 3 * 9600 - 1000;  // nearly three times round
    const std::vector<float> expected = Offline(score, 3, frames);
    for (std::size_t piece : {std::size_t{1}, std::size_t{37}, std::size_t{512}, frames}) {
        ScorePlayer player;
        player.Start(score, 0);
        std::vector<float> out(frames, 0.0f);
        for (std::size_t at = 0; at < frames; at += piece)
            player.Add(score, out.data() + at, std::min(piece, frames - at));
        ASSERT_EQ(out.size(), expected.size());
        for (std::size_t i = 0; i < frames; ++i)
            ASSERT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i << " in pieces of " << piece;
    }
}

TEST(ScorePlayer, StartsAtTheAskedEntryAndScalesByTheGain) {
    const Score score = TwoSections();
    ScorePlayer fromSecond;
    fromSecond.Start(score, 3);  // wraps to entry 1
    EXPECT_EQ(fromSecond.Entry(), 1u);
    std::vector<float> out(4800, 0.0f);
    fromSecond.Add(score, out.data(), out.size(), 0.5f);
    // Entry 1 alone, at half: silence until its burst at frame 100.
    Score second = score;
    second.order = {1};
    std::vector<float> expected = Offline(second, 1, 4800);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.5f * expected[i], 1e-6f) << i;
    EXPECT_EQ(out[99], 0.0f);
    fromSecond.Add(score, out.data(), 1);
    EXPECT_EQ(fromSecond.Entry(), 0u);
}

TEST(ScorePlayer, AFullPoolGivesWayAndNothingPlaysForAScoreWithoutAnOrder) {
    Score crowd;
    crowd.sections.push_back({{}, 4800});
    for (std::size_t i = 0; i < ScorePlayer::kNoteCount + 5; ++i)
        crowd.sections[0].notes.push_back({static_cast<std::int64_t>(i), Note(200.0f, 0.5f)});
    crowd.order = {0};
    ScorePlayer player;
    player.Start(crowd, 0);
    std::vector<float> out(4800, 0.0f);
    player.Add(crowd, out.data(), out.size());
    EXPECT_EQ(player.Overflows(), 5u);
    EXPECT_GT(audio_analysis::Peak(out), 0.0f);

    for (Score broken : {Score{crowd.sections, {}}, Score{crowd.sections, {1}}, Score{}}) {
        EXPECT_FALSE(broken.Playable());
        std::vector<float> silent(480, 0.0f);
        player.Start(broken, 0);
        player.Add(broken, silent.data(), silent.size());
        EXPECT_EQ(audio_analysis::Peak(silent), 0.0f);
    }
}

}  // namespace
