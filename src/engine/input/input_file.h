#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Largest input file (a script or a recording) the game reads, in bytes: 64 MiB, hours of
/// recorded play.
inline constexpr std::size_t kMaxInputFileBytes = std::size_t(64) << 20;

/// The bytes of an input file, or why there are none ("FILE: cannot be read").
struct InputFileText {
    std::optional<std::string> text;
    std::string error;
};

/// Reads a script or recording whole. Only a regular file is read: a FIFO, a device or a folder
/// is refused without waiting on it, and so is anything larger than `limit` bytes.
InputFileText ReadInputFile(const std::filesystem::path& path,
                            std::size_t limit = kMaxInputFileBytes);

/// Empty when `text` has no NUL byte; otherwise "SOURCE: byte N is a NUL; ...". A NUL cuts a
/// text short for many readers, so what follows it would silently go unseen.
std::string FindNulByte(std::string_view text, std::string_view sourceName);

}  // namespace engine
