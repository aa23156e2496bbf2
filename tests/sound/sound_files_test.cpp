// A sound designer's WAV files in the place of the made sounds: a good file replaces the sound
// of its name, takes and piece included; a file the mixer cannot play as it is, or one named
// after no sound of the game, is an error naming the file, and the made sound stays.
#include "sound/sound_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"
#include "sound/effect_sounds.h"
#include "sound/music_tracks.h"
#include "sound/sound_names.h"

namespace {

namespace n = game::sounds;
namespace fs = std::filesystem;

struct SoundFilesTest : testing::Test {
    // One folder per test: ctest runs them side by side.
    fs::path folder = fs::path(testing::TempDir()) /
                      ("sound-files-" +
                       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::vector<engine::audio::Sound> effects = game::MakeEffectSounds();
    std::vector<engine::audio::MusicTrack> tracks = game::MakeMusicTracks();
    engine::LogCapture log;

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    /// A mono file of `frames` samples at `rate`, all at `value`, encoded as the game writes.
    void Write(const std::string& file, int rate, std::size_t frames, std::int16_t value) {
        const std::vector<std::int16_t> samples(frames, value);
        std::string error;
        ASSERT_TRUE(engine::audio::WriteWav(folder / file, samples, rate, error)) << error;
    }
    const engine::audio::Sound& Effect(std::string_view name) const {
        return *std::find_if(effects.begin(), effects.end(),
                             [&](const auto& s) { return s.name == name; });
    }
    const engine::audio::MusicTrack& Track(std::string_view name) const {
        return *std::find_if(tracks.begin(), tracks.end(),
                             [&](const auto& t) { return t.name == name; });
    }
};

TEST_F(SoundFilesTest, AGoodFileReplacesTheSoundOfItsNameWholeAndKeepsHowItPlays) {
    const engine::audio::Sound made = Effect(n::kBounce);
    Write("bounce.wav", 48000, 4800, 16384);
    Write("race.wav", 48000, 96000, -8192);
    EXPECT_EQ(game::ReplaceWithSoundFiles(folder, effects, tracks), 2);
    const engine::audio::Sound& bounce = Effect(n::kBounce);
    ASSERT_EQ(bounce.samples.size(), 4800u);
    EXPECT_FLOAT_EQ(bounce.samples[100], 0.5f);
    EXPECT_TRUE(bounce.moreTakes.empty());
    EXPECT_EQ(bounce.priority, made.priority);
    EXPECT_EQ(bounce.pitchVariation, made.pitchVariation);
    const engine::audio::MusicTrack& race = Track(n::kRaceMusic);
    EXPECT_EQ(race.samples.size(), 96000u);
    EXPECT_FALSE(race.score.Playable());
    EXPECT_TRUE(Track(n::kMenuMusic).score.Playable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "bounce.wav plays as 'bounce'"));
}

TEST_F(SoundFilesTest, AFileThatCannotBeUsedIsAnErrorNamingItAndTheMadeSoundStays) {
    struct Case {
        const char* file;
        int rate;
        std::size_t frames;
        const char* says;
    };
    const Case cases[] = {
        {"coin.wav", 44100, 4410, "1 channel(s) at 44100 Hz with 4410 samples"},
        {"dunk.wav", 48000, 0, "1 channel(s) at 48000 Hz with 0 samples"},
        {"bounse.wav", 48000, 480, "the game has no sound named 'bounse'"},
    };
    for (const Case& c : cases)
        Write(c.file, c.rate, c.frames, 1000);
    std::ofstream(folder / "click.wav") << "not a sound";
    std::ofstream(folder / "notes.txt") << "not a sound either, and not a .wav: left alone";
    EXPECT_EQ(game::ReplaceWithSoundFiles(folder, effects, tracks), 0);
    for (const Case& c : cases) {
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Error, (folder / c.file).string() + ": " + c.says))
            << c.file;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "click.wav is not a WAV file"));
    EXPECT_FALSE(log.Contains("notes.txt"));
    const auto made = game::MakeEffectSounds();
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(effects[i].samples, made[i].samples) << made[i].name;
}

TEST_F(SoundFilesTest, NoFolderChangesNothing) {
    EXPECT_EQ(game::ReplaceWithSoundFiles(folder / "missing", effects, tracks), 0);
    EXPECT_EQ(game::ReplaceWithSoundFiles({}, effects, tracks), 0);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
