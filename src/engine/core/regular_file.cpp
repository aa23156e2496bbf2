/*
 * Opens files on POSIX descriptors and judges them with fstat on the open descriptor, so the
 * answer is about the very file that gets read or appended to. In ReadRegularFile a Descriptor
 * closes the file on every way out, and Result packs each failure; OpenForAppend closes by hand
 * until fdopen has handed the descriptor to the FILE. lstat on the path serves only to word an
 * error once the open has failed.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

std::string Limit(std::size_t limit) {
    // Only whole mebibytes are shortened: 8388608 gives "8 MiB", while 8388609 gives "8388609
    // bytes", so the message never rounds the limit.
    if (limit >= (std::size_t(1) << 20) && limit % (std::size_t(1) << 20) == 0)
        return fmt::format("{} MiB", limit >> 20);
    return fmt::format("{} bytes", limit);
}

RegularFileRead Result(RegularFileRead::Status status, std::string problem) {
    RegularFileRead read;
    read.status = status;
    read.problem = std::move(problem);
    return read;
}

}  // namespace

const char* FileKindName(unsigned mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

std::FILE* OpenForAppend(const std::filesystem::path& path, std::string& error) {
    int fd = -1;
    do {
        // O_APPEND makes the system put each write at the file's current end, even when something
        // else has written to it in between. A signal can interrupt the open, hence the retry.
        fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, because lstat below may overwrite errno.
        const int why = errno;
        struct stat info {};
        // O_NOFOLLOW reports a link at the path as a loop; a FIFO without a reader (or a socket)
        // as no such device.
        if (why == ELOOP)
            error = "it is a symbolic link";
        else if (why == ENXIO && ::lstat(path.c_str(), &info) == 0)
            error = fmt::format("it is {}", FileKindName(info.st_mode));
        else
            error = std::strerror(why);
        return nullptr;
    }
    struct stat info {};
    // A FIFO that has a reader opens without an error, and so can a device, so the kind still has
    // to be checked here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("it is {}", FileKindName(info.st_mode));
        ::close(fd);
        return nullptr;
    }
    // From here the FILE owns the descriptor and fclose closes it; if fdopen fails it is still
    // ours to close.
    std::FILE* file = ::fdopen(fd, "ab");
    if (file == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                LinkPolicy links) {
    using Status = RegularFileRead::Status;
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    const Descriptor file(fd);
    if (file.Get() < 0) {
        // Copied before lstat or the formatting can change it.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return Result(Status::Missing, "does not exist");
        if (error == ELOOP) {
            // With O_NOFOLLOW a link at the path itself says ELOOP too; tell the two apart.
            struct stat info {};
            const bool link = links == LinkPolicy::Refuse && ::lstat(path.c_str(), &info) == 0 &&
                              S_ISLNK(info.st_mode);
            return Result(Status::NotRegular,
                          link ? "is a symbolic link" : "is a loop of symbolic links");
        }
        // A socket cannot be opened at all.
        if (error == ENXIO) return Result(Status::NotRegular, "is a socket");
        return Result(Status::Failed, fmt::format("cannot be read: {}", std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return Result(Status::Failed, fmt::format("cannot be read: {}", std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return Result(Status::NotRegular, fmt::format("is {}", FileKindName(info.st_mode)));
    const auto tooLarge = [&](std::uintmax_t size) {
        return Result(Status::TooLarge,
                      fmt::format("is {} bytes, over the limit of {}", size, Limit(limit)));
    };
    // Refuses by the reported size before any memory is taken for the bytes.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge(info.st_size);
    RegularFileRead read;
    read.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t size = 0;
    // The read past the size the look gave lands beside the text, so the text grows only for a
    // file that grew since the look: growing it first zeroed 64 kB for every file read.
    char past[4096];
    for (;;) {
        // Unread room in `bytes` is filled first. A 10-byte file takes one read of 10, then a read
        // into `past` that returns 0 and ends the loop; had it grown by 5, those 5 would be
        // appended and the loop would go on.
        const bool full = size == read.bytes.size();
        char* into = full ? past : read.bytes.data() + size;
        const std::size_t room = full ? sizeof past : read.bytes.size() - size;
        const ssize_t n = ::read(file.Get(), into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return Result(Status::Failed, fmt::format("cannot be read: {}", std::strerror(errno)));
        if (n == 0) break;
        const auto got = static_cast<std::size_t>(n);
        // Only this branch needs the limit check: reads into `bytes` stay within the size already
        // checked above.
        if (full) {
            // Read as far as one byte past the limit, then given up on.
            if (size + got > limit) return tooLarge(limit + 1);
            read.bytes.append(past, got);
        }
        size += got;
    }
    // A file that shrank since the look ends early; this cuts off the zeros resize left after the
    // bytes really read.
    read.bytes.resize(size);
    read.status = Status::Read;
    return read;
}

}  // namespace engine
