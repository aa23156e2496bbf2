#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/file_ops.h"

namespace engine::platform {

/// What ReplaceFile did.
struct FileWrite {
    bool ok = false;
    /// When not ok: the step that failed and the system's reason, e.g. "fsync: I/O error". When
    /// ok but not empty: the file is in place, but its folder could not be synced (a warning).
    std::string error;
};

/// The prefix of every temporary file ReplaceFile makes for `file`: "<file>.tmp".
std::string TemporaryPrefix(const std::filesystem::path& file);

/// A file that is replaced again and again, with what ReplaceFile needs besides the bytes made
/// once: the folder's path and room for the temporary file's name. A write through it then
/// allocates nothing. Used by one writer at a time.
class ReplaceTarget {
public:
    explicit ReplaceTarget(std::filesystem::path file);

    const std::filesystem::path& File() const { return m_File; }
    const std::filesystem::path& Folder() const { return m_Folder; }
    /// The name of the temporary file numbered `count`: TemporaryPrefix, the process id, the
    /// count. Valid until the next call.
    const std::string& Temporary(unsigned count);

private:
    std::filesystem::path m_File;
    std::filesystem::path m_Folder;
    std::string m_Temporary;
    std::size_t m_PrefixSize = 0;
};

/// Replaces `file` with `bytes` in one step: a temporary file of its own name beside it
/// (TemporaryPrefix + process id and a count, created exclusively, so two writers never share
/// one), write, fsync, close, rename over `file`, then fsync of the folder. A crash, a kill or a
/// full disk leaves the old file or the new one, never a torn or empty one; on failure the
/// temporary file is removed and `file` is as it was. Empty `bytes` are refused: nothing this
/// game keeps is empty, so they can only be a fault upstream. Logs nothing (it also runs off the
/// main thread); the caller reports the result.
FileWrite ReplaceFile(FileOps& ops, ReplaceTarget& file, std::span<const std::uint8_t> bytes);
/// The same for a file written once.
FileWrite ReplaceFile(FileOps& ops, const std::filesystem::path& file,
                      std::span<const std::uint8_t> bytes);

/// Removes the temporary files of `file` that a crash or a kill left beside it, between their
/// creation and their rename. Only for a folder that this process alone writes (it holds the
/// folder's lock), while no write of `file` is under way.
void RemoveTemporaries(FileOps& ops, const std::filesystem::path& file);

}  // namespace engine::platform
