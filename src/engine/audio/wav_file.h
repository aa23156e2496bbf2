#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

/// A mono 16-bit PCM WAV file: the 44-byte RIFF header and the samples, little-endian.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate);

/// Writes EncodeWav's bytes to `path`, through a temporary file beside it renamed over it, so a
/// failure (a full disk) leaves what was at `path` as it was. False, with `error` naming the
/// file, the step and the system's reason, when it cannot.
bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate, std::string& error);

/// What a WAV file holds, read back.
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

/// Reads a 16-bit PCM WAV file (as EncodeWav writes it; other chunks are skipped). Nothing, with
/// `error`, for a file that is missing or not one.
std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error);

}  // namespace engine::audio
