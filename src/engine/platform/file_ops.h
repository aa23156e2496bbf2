#pragma once

#include <sys/types.h>

#include <cstddef>

namespace engine::platform {

/// The system calls that read, write, rename and remove the data folder's files, so that tests
/// can make one of them fail. Each has the POSIX contract: a result of -1 means failure with the
/// reason in errno.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    /// Renames only when nothing is at `to` yet (EEXIST otherwise), in one step where the file
    /// system allows it, so two programs moving files aside never overwrite each other's.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int Unlink(const char* path);

    /// The platform's calls; what every store uses unless given others. Safe to share between
    /// threads. On the desktop the plain system calls; in the browser the same calls, each change
    /// of a name also asking the page to copy the data folder to the browser's storage.
    static FileOps& System();
};

}  // namespace engine::platform
