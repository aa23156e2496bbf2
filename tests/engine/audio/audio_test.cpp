// The audio service of a headless run: sounds played by name, the in-memory mix advanced to a
// frame count and recorded as 16-bit PCM, and the log line that marks where each play starts.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace {

using engine::audio::Audio;
using engine::audio::kSampleRate;

// Gives 480 frames at a steady 0.5, so a recording shows to the frame where the click starts and
// ends: the frames it covers share one known value and those around it are 0.
engine::audio::Sound Click() {
    engine::audio::Sound s;
    s.name = "click";
    s.samples.assign(480, 0.5f);
    return s;
}

TEST(Audio, PlaysByNameFromTheFrameMixedSoFarAndRecordsEveryFrame) {
    engine::LogCapture log;
    Audio audio;
    audio.AddSound(Click());
    audio.StartRecording();
    // Frames 0 to 999 are mixed before the play, so 999 is the last silent one and the click fills
    // 1000 to 1479.
    audio.MixUntil(1000);
    EXPECT_TRUE(audio.Play("click"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "audio: 'click' at frame 1000"));
    audio.MixUntil(3000);
    audio.MixUntil(2000);  // behind: nothing more
    const auto& pcm = audio.Recording();
    // MixUntil takes a total to reach, not a number to add: 1000, 3000 and 2000 leave 3000 frames,
    // not 6000.
    ASSERT_EQ(pcm.size(), 3000u);
    EXPECT_EQ(pcm[999], 0);
    // 0.5 at the master volume of 0.8.
    EXPECT_EQ(pcm[1000], engine::audio::ToPcm16(0.4f));
    EXPECT_EQ(pcm[1479], engine::audio::ToPcm16(0.4f));
    EXPECT_EQ(pcm[1480], 0);
}

TEST(Audio, UnknownNamesAndSwitchedOffSoundsPlayNothing) {
    engine::LogCapture log;
    Audio audio;
    audio.AddSound(Click());
    EXPECT_FALSE(audio.Play("clack"));
    EXPECT_FALSE(audio.PlayMusic("clack"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "audio: no sound named 'clack'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "audio: no music track named 'clack'"));
    // Play answers false for a known name too while sounds are off; switching them on again is
    // enough, without adding the sound anew.
    audio.SetSoundEnabled(false);
    EXPECT_FALSE(audio.Play("click"));
    audio.SetSoundEnabled(true);
    EXPECT_TRUE(audio.Play("click"));
}

TEST(Audio, WithoutRecordingTheMixStillAdvances) {
    Audio audio;
    audio.MixUntil(kSampleRate);
    EXPECT_EQ(audio.OutputFrames(), kSampleRate);
    EXPECT_TRUE(audio.Recording().empty());
}

TEST(Audio, AnUnheardRunMixesNothingAndOnlyLogsItsPlaysYetKeepsItsSwitches) {
    engine::LogCapture log;
    Audio audio;
    audio.AddSound(Click());
    audio.SetUnheard();
    EXPECT_FALSE(audio.Play("click"));
    EXPECT_FALSE(audio.PlayMusic("race"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "audio: 'click' not mixed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "audio: music 'race' not mixed"));
    audio.MixUntil(kSampleRate);
    // A whole second was asked for, yet the frame count stays at 0, where a heard run reaches
    // kSampleRate.
    EXPECT_EQ(audio.OutputFrames(), 0);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
    audio.SetSoundEnabled(false);
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.SoundEnabled());
    EXPECT_FALSE(audio.MusicEnabled());
}

}  // namespace
