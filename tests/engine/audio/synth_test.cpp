// Sound-making tools: a loop folded so that what rings past its end sounds at its start, and
// notes that land where and as long as asked.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "support/wav_analysis.h"

namespace {

using namespace engine::audio::synth;

TEST(Synth, FoldLoopAddsTheTailOntoTheStartAndCutsToTheLoop) {
    std::vector<float> buffer{1, 2, 3, 4, 5, 6, 7};
    FoldLoop(buffer, 3);
    // 4, 5, 6 and 7 ring on into the next time round.
    EXPECT_EQ(buffer, (std::vector<float>{1 + 4 + 7, 2 + 5, 3 + 6}));
}

TEST(Synth, ANoteRingingPastTheEndOfALoopCarriesOnAcrossTheSeam) {
    const std::size_t loop = Frames(0.5);
    std::vector<float> buffer(loop, 0.0f);
    AddTone(buffer, 0.45, {.wave = Wave::Sine, .hz = 200.0f, .seconds = 0.2f, .amplitude = 0.5f});
    FoldLoop(buffer, loop);
    ASSERT_EQ(buffer.size(), loop);
    // Played round and round, the note has no jump at the seam.
    std::vector<float> twice = buffer;
    twice.insert(twice.end(), buffer.begin(), buffer.end());
    const float slope = 0.5f * 2.0f * 3.1416f * 200.0f / engine::audio::kSampleRate;
    EXPECT_LE(audio_analysis::MaxStep(twice, loop - 10, loop + 10), slope * 1.05f);
    // Its last 0.15 s sound at the start, and nothing after.
    EXPECT_GT(audio_analysis::Peak(std::span(buffer).first(Frames(0.15))), 0.4f);
    EXPECT_EQ(audio_analysis::Peak(std::span(buffer).subspan(Frames(0.15) + 1, Frames(0.2))), 0.0f);
}

TEST(Synth, ToneStartsWhereAskedAndGlidesDownWhenAsked) {
    std::vector<float> buffer;
    AddTone(buffer, 0.1,
            {.wave = Wave::Square,
             .hz = 2000.0f,
             .endHz = 200.0f,
             .seconds = 0.3f,
             .amplitude = 0.4f,
             .release = 0.01f});
    ASSERT_EQ(buffer.size(), Frames(0.4));
    for (std::size_t i = 0; i < Frames(0.1); ++i)
        ASSERT_EQ(buffer[i], 0.0f);
    const std::span<const float> all(buffer);
    const float early = audio_analysis::SpectralCentroid(all.subspan(Frames(0.1)), 2048);
    const float late = audio_analysis::SpectralCentroid(all.subspan(Frames(0.35)), 2048);
    EXPECT_GT(early, 2.0f * late);
}

}  // namespace
