/*
 * Turns 16-bit samples into the bytes of a mono WAV file, writes them to disk, and reads 16-bit
 * PCM files back. Numbers are put together and taken apart byte by byte, lowest first, so the
 * result does not depend on the machine's byte order. Writing encodes the whole file in memory and
 * then replaces the target in one step; reading loads the whole file and walks its chunks. Both
 * report failure through `error`, which success leaves as it was.
 */
#include "engine/audio/wav_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::audio {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t Get32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, since 0x80 or more moved up by 24 would not
    // fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: two samples make 4 data bytes, 40 here and a file of 48.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then below it bytes per frame and bits per sample: one channel of two
    // bytes.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    const auto fail = [&](std::string_view step, int why) {
        error = fmt::format("cannot write the audio file {}: {}: {}; an earlier file there is kept",
                            path.string(), step, std::strerror(why));
        return false;
    };
    // Written beside it and renamed over it: a full disk or a kill leaves what was there whole,
    // not a cut file whose header claims the whole length.
    const std::string temporary = fmt::format("{}.tmp.{}", path.string(), ::getpid());
    ::unlink(temporary.c_str());  // a kill's leftover of a process of the same number
    // O_EXCL refuses a name that already exists, so nothing else's file is opened and overwritten.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create " + temporary, errno);
    // The caller's errno arrives by value, before close and unlink can change it.
    const auto failAndRemove = [&](std::string_view step, int why) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(step, why);
    };
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno and would keep the loop going without progress, so it
        // is reported as a full disk.
        if (n <= 0) return failAndRemove("write", n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    // A full disk may only show when the data is handed to it.
    if (::fsync(fd) != 0) return failAndRemove("fsync", errno);
    // The descriptor is not closed a second time after a failure, so this path removes the file
    // itself instead of using failAndRemove.
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(temporary.c_str());
        return fail("close", why);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = errno;
        ::unlink(temporary.c_str());
        return fail("rename", why);
    }
    return true;
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path.string() + " is not a WAV file";
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(bytes.data() + at + 4);
        const std::uint8_t* body = bytes.data() + at + 8;
        // A chunk that claims more bytes than the file holds ends the search, so the reads of its
        // body stay inside `bytes`.
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            haveFormat = Get16(body) == 1;
            wav.channels = Get16(body + 2);
            wav.sampleRate = static_cast<int>(Get32(body + 4));
            wav.bitsPerSample = Get16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The format must come before the data, as it decides whether the samples can be read.
            if (!haveFormat || wav.bitsPerSample != 16) break;
            // Counts the samples of all channels together, in file order; they are not split by
            // channel.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(Get16(body + 2 * i));
            return wav;
        }
        // Chunks start on even offsets, so an odd size has a padding byte after it: size 5 moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    error = path.string() + " holds no 16-bit PCM data";
    return std::nullopt;
}

}  // namespace engine::audio
