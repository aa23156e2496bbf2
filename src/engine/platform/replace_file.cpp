#include "engine/platform/replace_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>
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

ReplaceTarget::ReplaceTarget(std::filesystem::path file)
    : m_File(std::move(file)),
      m_Folder(m_File.parent_path()),
      m_Temporary(TemporaryPrefix(m_File)) {
    m_PrefixSize = m_Temporary.size();
    // ".<pid>.<count>": two numbers of at most ten digits each.
    m_Temporary.reserve(m_PrefixSize + 24);
}

const std::string& ReplaceTarget::Temporary(unsigned count) {
    m_Temporary.resize(m_PrefixSize);
    fmt::format_to(std::back_inserter(m_Temporary), ".{}.{}", ::getpid(), count);
    return m_Temporary;
}

FileWrite ReplaceFile(FileOps& ops, ReplaceTarget& target, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return FileWrite{false, "refused to write an empty file"};

    // Unique per process and per write: a second game on the same folder, or a write still
    // running on another thread, never truncates a temporary file someone else is filling.
    static std::atomic<unsigned> counter{0};
    const char* temp = nullptr;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.Temporary(counter++).c_str();
        fd = ops.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    FileHandle handle(ops, fd);
    if (handle.Get() < 0) {
        const int error = errno;
        return Failed(fmt::format("create {}", temp), error);
    }

    auto failAndRemove = [&](std::string_view step, int error) {
        const int open = handle.Release();
        if (open >= 0) ops.Close(open);
        ops.Unlink(temp);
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
    if (ops.Rename(temp, target.File().c_str()) != 0) return failAndRemove("rename", errno);

    // The new file is in place; syncing the folder makes the rename itself survive a power
    // loss. If that fails the file still stands, so the caller only hears of it as a warning.
    const std::filesystem::path& folder = target.Folder();
    FileHandle dir(ops, ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.Get() < 0 || ops.Fsync(dir.Get()) != 0)
        return FileWrite{true, fmt::format("sync folder {}: {}", folder.string(), Reason(errno))};
    return FileWrite{true, {}};
}

FileWrite ReplaceFile(FileOps& ops, const std::filesystem::path& file,
                      std::span<const std::uint8_t> bytes) {
    ReplaceTarget target(file);
    return ReplaceFile(ops, target, bytes);
}

void RemoveTemporaries(FileOps& ops, const std::filesystem::path& file) {
    const std::string prefix = TemporaryPrefix(file.filename());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) ops.Unlink(entry.path().c_str());
    }
}

}  // namespace engine::platform
