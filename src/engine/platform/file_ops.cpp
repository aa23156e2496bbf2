#include "engine/platform/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine::platform {

int FileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileOps::Read(int fd, void* data, size_t size) {
    return ::read(fd, data, size);
}
ssize_t FileOps::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileOps::Fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::Close(int fd) {
    return ::close(fd);
}
int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileOps::RenameNoReplace(const char* from, const char* to) {
    // A C library without renameat2 and link (the browser's, whose file system only this game
    // uses) takes the plain path below.
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from, to) == 0) return ::unlink(from);
    if (errno != EPERM) return -1;
#endif
    // Folders cannot be linked; check first, with a small window for a race.
    struct stat info {};
    if (::lstat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

int FileOps::Unlink(const char* path) {
    return ::unlink(path);
}

}  // namespace engine::platform
