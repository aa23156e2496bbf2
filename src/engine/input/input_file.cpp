/*
 * Loads a file into memory in one go, and finds NUL bytes in text that is already loaded. Reading
 * checks the type and size of the open descriptor first, then copies blocks until the end of the
 * file, counting again as it goes. A failure comes back as a message that starts with the file's
 * name, with no text beside it, and the descriptor is closed on every return.
 */
#include "engine/input/input_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    ~FileDescriptor() {
        if (m_Fd >= 0) close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

}  // namespace

InputFileText ReadInputFile(const std::filesystem::path& path, std::size_t limit) {
    const std::string name = path.string();
    const auto fail = [&](std::string_view problem) {
        return InputFileText{std::nullopt, fmt::format("{}: {}", name, problem)};
    };
    // Non-blocking, so a FIFO with no writer does not hold the open; it is refused below.
    const FileDescriptor fd(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return fail("cannot be read");
    struct stat info {};
    // Asks about the open descriptor, not the path, so the type and size belong to the very file
    // that is read below.
    if (fstat(fd.Get(), &info) != 0) return fail("cannot be read");
    if (!S_ISREG(info.st_mode)) {
        return fail("is not a regular file (a folder, FIFO or device cannot be read as input)");
    }
    const auto tooLarge = [&] {
        return fail(fmt::format("is larger than the limit of {} MiB", limit >> 20));
    };
    // Refused before the reserve, so a huge file costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
        // A signal interrupted the read before any byte came; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot be read");
        if (n == 0) break;
        // The file may grow while it is read (a recording still being written).
        if (text.size() + std::size_t(n) > limit) return tooLarge();
        text.append(buffer, std::size_t(n));
    }
    return {std::move(text), {}};
}

std::string FindNulByte(std::string_view text, std::string_view sourceName) {
    const std::size_t at = text.find('\0');
    if (at == std::string_view::npos) return {};
    return fmt::format("{}: byte {} is a NUL; an input file is text and may hold none", sourceName,
                       at);
}

}  // namespace engine
