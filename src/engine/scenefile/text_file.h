#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine::scenefile {

/// Largest scene, prefab or project file read, in bytes: 4 MiB, a hundred times the largest
/// level. A build holds some 32 times its files' size in memory, so a larger file is refused
/// before it is read.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t(4) << 20;

/// The whole file as bytes, true; or false with why in `out` instead ("does not exist", "is a
/// FIFO", "is 12582912 bytes, over the limit of 4 MiB"). Only a regular file is read, opened
/// without blocking, so a FIFO or device put in a file's place is refused and never waited on;
/// a link is followed (a content folder may be put together from links).
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

/// Whether the problem ReadTextFile gave means the file is simply not there.
bool IsMissing(const std::string& problem);

}  // namespace engine::scenefile
