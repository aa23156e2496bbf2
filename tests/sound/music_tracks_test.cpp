// The two pieces, played as the mixer plays them (made as they go, round their whole order
// twice): long before they repeat, at a steady level under the effects, never silent, no
// click where one section meets the next or the order comes round, and never more notes at
// once than the player holds.
#include "sound/music_tracks.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/score_player.h"
#include "sound/sound_names.h"
#include "support/wav_analysis.h"

namespace {

using audio_analysis::kRate;

struct Played {
    std::vector<float> samples;
    std::size_t overflows;
};

Played PlayTwice(const engine::audio::MusicTrack& track) {
    Played out;
    out.samples.assign(static_cast<std::size_t>(2 * track.score.Frames()), 0.0f);
    engine::audio::ScorePlayer player;
    player.Start(track.score, 0);
    // In device-sized pieces, as a window's mix asks for them.
    for (std::size_t at = 0; at < out.samples.size(); at += 512)
        player.Add(track.score, out.samples.data() + at,
                   std::min<std::size_t>(512, out.samples.size() - at), track.volume);
    out.overflows = player.Overflows();
    return out;
}

TEST(MusicTracks, EachPlaysLongBeforeItRepeatsSteadyAndWithoutAGapOrAClick) {
    const auto tracks = game::MakeMusicTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, game::sounds::kMenuMusic);
    EXPECT_EQ(tracks[1].name, game::sounds::kRaceMusic);
    for (const auto& track : tracks) {
        SCOPED_TRACE(track.name);
        ASSERT_TRUE(track.score.Playable());
        EXPECT_TRUE(track.samples.empty()) << "a piece is made as it plays, not held";
        // A minute or more round the order, every section in it, none twice running.
        EXPECT_GE(track.score.Frames(), 60 * kRate);
        const std::set<std::size_t> used(track.score.order.begin(), track.score.order.end());
        EXPECT_EQ(used.size(), track.score.sections.size());
        for (std::size_t i = 0; i < track.score.order.size(); ++i)
            EXPECT_NE(track.score.order[i], track.score.order[(i + 1) % track.score.order.size()]);

        const Played played = PlayTwice(track);
        EXPECT_EQ(played.overflows, 0u);
        const std::vector<float>& x = played.samples;
        EXPECT_LE(audio_analysis::Peak(x), 0.5f);
        EXPECT_GE(audio_analysis::Peak(x), 0.2f);
        // Quiet never lasts a tenth of a second (-46 dB over 20 ms windows).
        EXPECT_EQ(audio_analysis::LongestQuiet(x, 0.005f, kRate / 50), 0u);
        // No seam between sections, the order's own included, is steeper than the music is
        // anywhere else.
        const float inside = audio_analysis::MaxStep(x);
        std::size_t at = 0;
        for (int round = 0; round < 2; ++round) {
            for (std::size_t entry : track.score.order) {
                at += static_cast<std::size_t>(track.score.sections[entry].frames);
                if (at >= x.size()) break;
                EXPECT_LE(audio_analysis::MaxStep(x, at - 1, at + 1), inside) << "seam at " << at;
            }
        }
        // Each section stays within a few decibels of the piece's level: a breather, not a
        // hole, and no section that jumps out.
        const float whole = audio_analysis::WindowRms(x, x.size())[0];
        at = 0;
        for (std::size_t entry : track.score.order) {
            const auto frames = static_cast<std::size_t>(track.score.sections[entry].frames);
            const float level =
                audio_analysis::WindowRms(std::span(x).subspan(at, frames), frames)[0];
            EXPECT_GT(level, 0.5f * whole) << "section " << entry;
            EXPECT_LT(level, 1.6f * whole) << "section " << entry;
            at += frames;
        }
        std::cout << track.name << ": " << track.score.Frames() / kRate << " s round, peak "
                  << audio_analysis::Peak(x) << ", rms " << whole << "\n";
    }
}

}  // namespace
