// The two music loops, measured over a few times round: long enough not to tire, never
// silent, no click where the end meets the start.
#include "sound/music_tracks.h"

#include <gtest/gtest.h>

#include "sound/sound_names.h"
#include "support/wav_analysis.h"

namespace {

using audio_analysis::kRate;

TEST(MusicTracks, EachLoopsLongWithoutAGapOrAClickAtTheSeam) {
    const auto tracks = game::MakeMusicTracks();
    ASSERT_EQ(tracks.size(), 2u);
    for (const auto& track : tracks) {
        const std::vector<float>& x = track.samples;
        EXPECT_GE(x.size(), 16u * kRate) << track.name;
        EXPECT_LE(audio_analysis::Peak(x), 0.5f) << track.name;
        // Round twice, as the mixer plays it.
        std::vector<float> twice = x;
        twice.insert(twice.end(), x.begin(), x.end());
        // Quiet never lasts a tenth of a second (-46 dB over 20 ms windows).
        EXPECT_EQ(audio_analysis::LongestQuiet(twice, 0.005f, kRate / 50), 0u) << track.name;
        // The seam is no steeper than the music is anywhere else.
        const float inside = audio_analysis::MaxStep(x);
        const float seam = audio_analysis::MaxStep(twice, x.size() - 1, x.size() + 1);
        EXPECT_LE(seam, inside) << track.name;
        EXPECT_LT(std::abs(x.back() - x.front()), 0.5f * inside) << track.name;
    }
    EXPECT_EQ(tracks[0].name, game::sounds::kMenuMusic);
    EXPECT_EQ(tracks[1].name, game::sounds::kRaceMusic);
    EXPECT_NE(tracks[0].samples.size(), tracks[1].samples.size());
}

}  // namespace
