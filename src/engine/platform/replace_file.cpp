#include "engine/platform/replace_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

namespace engine::platform {
namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes through the ops it was opened with, unless released first (to check close's result).
class FileHandle {
public:
    FileHandle(FileOps& ops, int fd) : m_Ops(ops), m_Fd(fd) {}
    ~FileHandle() {
        if (m_Fd >= 0) m_Ops.Close(m_Fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return m_Fd; }
    int Release() { return std::exchange(m_Fd, -1); }

private:
    FileOps& m_Ops;
    int m_Fd;
};

FileWrite Failed(std::string_view step, int error) {
    return FileWrite{false, fmt::format("{}: {}", step, Reason(error))};
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& file) {
    return file.string() + ".tmp";
}

FileWrite ReplaceFile(FileOps& ops, const std::filesystem::path& file,
                      std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return FileWrite{false, "refused to write an empty file"};

    // Unique per process and per write: a second game on the same folder, or a write still
    // running on another thread, never truncates a temporary file someone else is filling.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = fmt::format("{}.{}.{}", TemporaryPrefix(file), ::getpid(), counter++);
        fd = ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    FileHandle handle(ops, fd);
    if (handle.Get() < 0) return Failed(fmt::format("create {}", temp), errno);

    auto failAndRemove = [&](std::string_view step, int error) {
        const int open = handle.Release();
        if (open >= 0) ops.Close(open);
        ops.Unlink(temp.c_str());
        return Failed(step, error);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ops.Write(handle.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failAndRemove("write", errno);
        }
        if (n == 0) return failAndRemove("write", ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (ops.Fsync(handle.Get()) != 0) return failAndRemove("fsync", errno);
    // Some file systems only report a failed write-back at close.
    if (ops.Close(handle.Release()) != 0) return failAndRemove("close", errno);
    if (ops.Rename(temp.c_str(), file.c_str()) != 0) return failAndRemove("rename", errno);

    // The new file is in place; syncing the folder makes the rename itself survive a power
    // loss. If that fails the file still stands, so the caller only hears of it as a warning.
    const std::filesystem::path folder = file.parent_path();
    FileHandle dir(ops, ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.Get() < 0 || ops.Fsync(dir.Get()) != 0)
        return FileWrite{true, fmt::format("sync folder {}: {}", folder.string(), Reason(errno))};
    return FileWrite{true, {}};
}

}  // namespace engine::platform
