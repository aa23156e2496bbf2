// The sound of a whole run, heard through --audio-out: the bot wins Level1 headless and the WAV
// is analysed as a listener would hear it. Every sound the game played (the log says where)
// begins audibly on its own, the mix stays below full scale, the same seed gives the same
// file, both switches off give silence and the music alone never drops out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "engine/audio/wav_file.h"
#include "run_hoophop.h"
#include "sound/sound_names.h"
#include "support/wav_analysis.h"

namespace app_test {
namespace {

using audio_analysis::kRate;

struct Cue {
    std::size_t frame;
    std::string name;
    double pitch;
};

struct AudioRunResult {
    RunResult result;
    std::vector<float> mix;
    std::vector<Cue> cues;
    std::vector<std::string> unknownNames;  ///< log lines of plays the bank had no sound for
    std::filesystem::path wav;
};

/// A won Level1 with the switches as `settings` (settings.json's text; empty: no file).
AudioRunResult WinWithAudio(const std::string& name, const std::string& settings) {
    const auto dir = FreshFolder("audio-" + name);
    std::filesystem::create_directories(dir / "data");
    if (!settings.empty()) std::ofstream(dir / "data" / "settings.json") << settings;
    AudioRunResult run;
    run.wav = dir / "mix.wav";
    run.result = RunHoophop(
        "--headless --autoplay win --power 0.75 --seed 3 --seconds 120"
        " --data-dir " +
        (dir / "data").string() + " --audio-out " + run.wav.string());
    std::string error;
    if (auto wav = engine::audio::ReadWav(run.wav, error)) {
        EXPECT_EQ(wav->sampleRate, kRate);
        EXPECT_EQ(wav->channels, 1);
        run.mix = audio_analysis::ToFloat(wav->samples);
    } else {
        ADD_FAILURE() << error << "\n" << run.result.output;
    }
    const std::regex cue("audio: '(\\w+)' at frame (\\d+) on voice \\d+ \\(pitch ([0-9.]+)\\)");
    for (const std::string& line : ReadLines(dir / "data" / "logs" / "engine.log")) {
        std::smatch m;
        if (std::regex_search(line, m, cue))
            run.cues.push_back({std::stoul(m[2]), m[1], std::stod(m[3])});
        if (line.find("audio: no sound named") != std::string::npos ||
            line.find("audio: no music track named") != std::string::npos)
            run.unknownNames.push_back(line);
    }
    return run;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AudioRun, EachSoundOfAWonLevelBeginsOnItsOwnAndTheMixStaysBelowFullScale) {
    const AudioRunResult run = WinWithAudio("effects", R"({"sound": true, "music": false})");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_FALSE(run.mix.empty());

    // One sample frame for each sample period of game time.
    std::smatch ended;
    ASSERT_TRUE(std::regex_search(run.result.output, ended,
                                  std::regex("ended after ([0-9.]+) s of game time")));
    EXPECT_NEAR(double(run.mix.size()) / kRate, std::stod(ended[1]), 0.01);

    std::map<std::string, int> played;
    for (const Cue& c : run.cues)
        ++played[c.name];
    namespace n = game::sounds;
    for (std::string_view name : {n::kBounce, n::kCoin, n::kDunk, n::kThrow, n::kWin, n::kClick})
        EXPECT_GE(played[std::string(name)], 1) << name;
    // Every name the game played is one the bank holds.
    for (const std::string& line : run.unknownNames)
        ADD_FAILURE() << line;

    // Sounds started within 30 ms of each other are heard as one; every such group must
    // begin with an onset of its own, within a few milliseconds of where the game played it.
    std::vector<std::vector<Cue>> groups;
    for (const Cue& c : run.cues) {
        if (groups.empty() || c.frame > groups.back().front().frame + kRate * 30 / 1000)
            groups.emplace_back();
        groups.back().push_back(c);
    }
    const std::vector<std::size_t> onsets = audio_analysis::Onsets(run.mix);
    int missed = 0;
    for (const auto& group : groups) {
        const std::size_t at = group.front().frame;
        // Groups lie more than 30 ms apart, so no onset can answer two of them.
        const auto found = std::find_if(onsets.begin(), onsets.end(), [&](std::size_t o) {
            return o + 256 >= at && o <= at + kRate * 15 / 1000;
        });
        if (found != onsets.end()) continue;
        ++missed;
        std::string names;
        for (const Cue& c : group)
            names += c.name + " ";
        ADD_FAILURE() << "no onset for " << names << "at " << at;
    }
    // Coins picked up close together ring higher each time, until the run tops out.
    const Cue* lastCoin = nullptr;
    int rising = 0;
    for (const Cue& c : run.cues) {
        if (c.name != n::kCoin) continue;
        if (lastCoin && c.frame - lastCoin->frame < kRate / 2 && lastCoin->pitch < 2.5) {
            EXPECT_GT(c.pitch, lastCoin->pitch) << "coin at " << c.frame;
            ++rising;
        }
        lastCoin = &c;
    }
    EXPECT_GE(rising, 5);
    std::cout << "audio: " << run.cues.size() << " sounds in " << groups.size() << " groups, "
              << onsets.size() << " onsets (" << missed << " missed), peak "
              << audio_analysis::Peak(run.mix) << "\n";

    EXPECT_LT(audio_analysis::Peak(run.mix), 0.96f);
    // Nothing plays before the first sound: the file is the game's sound and nothing else.
    EXPECT_EQ(audio_analysis::Peak(std::span(run.mix).first(run.cues.front().frame)), 0.0f);
}

TEST(AudioRun, TheSameSeedAndInputGiveTheSameFileByteForByte) {
    const AudioRunResult first = WinWithAudio("same-1", "");
    const AudioRunResult second = WinWithAudio("same-2", "");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    ASSERT_EQ(second.result.exitCode, 0) << second.result.output;
    EXPECT_GT(audio_analysis::Peak(first.mix), 0.1f);
    EXPECT_LT(audio_analysis::Peak(first.mix), 0.96f);  // music and effects together
    EXPECT_TRUE(Bytes(first.wav) == Bytes(second.wav));
}

TEST(AudioRun, BothSwitchesOffGiveSilenceOfTheRunsLength) {
    const AudioRunResult run = WinWithAudio("silent", R"({"sound": false, "music": false})");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_GT(run.mix.size(), 10u * kRate);
    EXPECT_EQ(audio_analysis::Peak(run.mix), 0.0f);
}

TEST(AudioRun, MusicAloneNeverDropsOutFromMenuToRaceAndBack) {
    const AudioRunResult run = WinWithAudio("music", R"({"sound": false, "music": true})");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_TRUE(run.cues.empty());  // no effect sounded
    // From the menu's fade-in on, no 20 ms is quieter than -50 dB.
    EXPECT_EQ(audio_analysis::LongestQuiet(run.mix, 0.003f, kRate / 50, kRate / 2), 0u);
    EXPECT_GT(run.mix.size(), 20u * kRate);  // past the menu track's first seam
}

TEST(AudioRun, AudioOutNeedsAHeadlessRun) {
    const RunResult run = RunHoophop("--audio-out /tmp/never.wav");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace app_test
