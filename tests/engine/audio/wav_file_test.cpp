// WAV files as a player's tools read them: the header of a mono 16-bit PCM file and the samples
// read back; a file that is not one is refused with its name.
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/temp_dir.h"

namespace {

using engine::audio::ReadWav;
using engine::audio::WriteWav;

TEST(WavFile, HeaderDescribesMono16BitAtTheRateAndSamplesRoundTrip) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    // The expected size is a 44-byte header and two bytes for each of the six samples, which
    // include both ends of the 16-bit range.
    const std::vector<std::uint8_t> bytes = engine::audio::EncodeWav(samples, 48000);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // Numbers are stored lowest byte first. Three bytes are put together because 96000, checked
    // next, does not fit in two.
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 48000);
    EXPECT_EQ(bytes[28] | (bytes[29] << 8) | (bytes[30] << 16), 96000);  // bytes a second
    EXPECT_EQ(bytes[40], 12);                                            // data bytes
    // The fourth sample, 32767, starts 6 bytes into the data; as 0x7FFF it is stored as FF, then
    // 7F.
    EXPECT_EQ(bytes[44 + 6], 0xFF);                                      // 32767, little-endian
    EXPECT_EQ(bytes[44 + 7], 0x7F);

    platform_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteWav(dir.Path() / "a.wav", samples, 48000, error)) << error;
    const auto read = ReadWav(dir.Path() / "a.wav", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 48000);
    EXPECT_EQ(read->channels, 1);
    EXPECT_EQ(read->samples, samples);
}

TEST(WavFile, WhatIsNotAWavFileIsRefusedNamingIt) {
    platform_test::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir.Path() / "text.wav") << "not a sound";
    for (const char* name : {"text.wav", "missing.wav"}) {
        std::string error;
        EXPECT_FALSE(ReadWav(dir.Path() / name, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    std::string error;
    // Neither folder exists, so the write fails at the path itself, and the error must still name
    // the file.
    EXPECT_FALSE(WriteWav(dir.Path() / "no" / "such" / "dir.wav", {}, 48000, error));
    EXPECT_NE(error.find("dir.wav"), std::string::npos);
}

TEST(WavFile, AWriteThatRunsOutOfRoomKeepsTheFileThereAndSaysWhy) {
    platform_test::TempDir dir;
    const auto path = dir.Path() / "run.wav";
    std::ofstream(path) << "an earlier run's sound";
    // As a disk with 4 KiB left.
    const int code = platform_test::InChildWithFilesUpTo(4096, [&] {
        // 96000 bytes of samples, far over the limit of 4096, so the write is bound to fail
        // partway.
        const std::vector<std::int16_t> second(48000, 100);
        std::string error;
        // The checks inside come back as a single number, 0 when the write failed and its error
        // gave both the file and the system's reason; that number is tested outside.
        const bool written = WriteWav(path, second, 48000, error);
        return !written && error.find("run.wav") != std::string::npos &&
                       error.find("File too large") != std::string::npos
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0) << "the write did not fail saying why";
    std::ifstream in(path);
    // A failed write must leave the earlier file whole, neither cut short nor partly overwritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier run's sound");
    // Counts what is in the folder: run.wav alone should remain, with nothing from the failed
    // write beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file is left behind";
}

}  // namespace
