#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

/// How a link at the path itself is treated when a file is opened.
enum class LinkPolicy {
    Follow,  ///< read what it points at (content folders may be put together from links)
    Refuse,  ///< refuse it: a file the game keeps is never reached through a link
};

/// What ReadRegularFile found.
struct RegularFileRead {
    enum class Status {
        Read,        ///< `bytes` hold the whole file
        Missing,     ///< nothing is there (or a folder on the way is missing)
        NotRegular,  ///< a FIFO, a device, a folder, a socket, a link (refused) or a link loop
        TooLarge,    ///< over the caller's limit
        Failed,      ///< it is there but could not be opened or read (permission, I/O)
    };
    Status status = Status::Missing;
    std::string bytes;
    /// What is wrong, to follow the file's name: "is a FIFO", "is 12582912 bytes, over the
    /// limit of 8 MiB", "cannot be read: Permission denied"; empty when read.
    std::string problem;

    bool Ok() const { return status == Status::Read; }
};

/// Reads a whole regular file of at most `limit` bytes. The file is opened first, without
/// blocking (a FIFO with no writer would hold the open for good) and, with LinkPolicy::Refuse,
/// without following a link, and only then looked at: a look before the open could see a file
/// that something else replaces before the open. Nothing that is not a regular file is read
/// from; a file that grows past `limit` while it is read is too large all the same.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                LinkPolicy links);

/// Opens `path` for appending, creating it (mode 0644) when missing: never through a link at
/// the path, without waiting on a FIFO, and only when what is opened is a regular file. Null
/// with the reason in `error` ("it is a symbolic link", "Permission denied") otherwise.
std::FILE* OpenForAppend(const std::filesystem::path& path, std::string& error);

/// "a FIFO", "a folder", "a character device", ... for a stat mode that is not a regular file.
const char* FileKindName(unsigned mode);

}  // namespace engine
