#include "core/save_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include "core/save_file.h"
#include "engine/log/log.h"

namespace game {
namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes through the ops it was opened with, unless released first (to check close's result).
class FileHandle {
public:
    FileHandle(SaveFileOps& ops, int fd) : m_Ops(ops), m_Fd(fd) {}
    ~FileHandle() {
        if (m_Fd >= 0) m_Ops.Close(m_Fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return m_Fd; }
    int Release() { return std::exchange(m_Fd, -1); }

private:
    SaveFileOps& m_Ops;
    int m_Fd;
};

}  // namespace

int SaveFileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t SaveFileOps::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int SaveFileOps::Fsync(int fd) {
    return ::fsync(fd);
}
int SaveFileOps::Close(int fd) {
    return ::close(fd);
}
int SaveFileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int SaveFileOps::Unlink(const char* path) {
    return ::unlink(path);
}

SaveFileOps& SaveFileOps::System() {
    static SaveFileOps ops;
    return ops;
}

SaveStore::SaveStore(std::filesystem::path folder, SaveFileOps& ops)
    : m_Folder(std::move(folder)),
      m_Path(m_Folder / "playerinfo.dat"),
      m_BadPath(m_Folder / "playerinfo.dat.bad"),
      m_TempPath(m_Folder / "playerinfo.dat.tmp"),
      m_Ops(ops) {}

SaveWrite SaveStore::Save(const PlayerData& data) {
    const std::vector<std::uint8_t> bytes = WriteSaveFile(data);
    // A fixed temporary name: a leftover from a crash is simply truncated by the next save
    // instead of piling up next to the save.
    const char* temp = m_TempPath.c_str();

    auto fail = [&](std::string_view step, int error) {
        SaveWrite result;
        result.error = fmt::format("{}: {}", step, Reason(error));
        engine::Log::Error("save: could not write {}: {}; the previous save is kept",
                           m_Path.string(), result.error);
        return result;
    };

    FileHandle file(m_Ops, m_Ops.Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        const int error = errno;
        return fail(fmt::format("create {}", m_TempPath.string()), error);
    }

    auto failAndRemove = [&](std::string_view step, int error) {
        const int fd = file.Release();
        if (fd >= 0) m_Ops.Close(fd);
        m_Ops.Unlink(temp);
        return fail(step, error);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = m_Ops.Write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failAndRemove("write", errno);
        }
        if (n == 0) return failAndRemove("write", ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (m_Ops.Fsync(file.Get()) != 0) return failAndRemove("fsync", errno);
    // Some file systems only report a failed write-back at close.
    if (m_Ops.Close(file.Release()) != 0) return failAndRemove("close", errno);
    if (m_Ops.Rename(temp, m_Path.c_str()) != 0) return failAndRemove("rename", errno);

    // The new file is in place; syncing the folder makes the rename itself survive a power
    // loss. If that fails the save still stands, so it is only worth a warning.
    FileHandle dir(m_Ops, m_Ops.Open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.Get() < 0 || m_Ops.Fsync(dir.Get()) != 0)
        engine::Log::Warning("save: could not sync folder {}: {}", m_Folder.string(),
                             Reason(errno));
    return SaveWrite{true, {}};
}

SaveLoad SaveStore::Load() {
    FileHandle file(m_Ops, m_Ops.Open(m_Path.c_str(), O_RDONLY | O_CLOEXEC, 0));
    if (file.Get() < 0) {
        if (errno == ENOENT) return SaveLoad{};
        return MoveAside(fmt::format("cannot open: {}", Reason(errno)));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return MoveAside(fmt::format("cannot stat: {}", Reason(errno)));
    if (!S_ISREG(info.st_mode)) return MoveAside("not a regular file");
    if (info.st_size > static_cast<off_t>(kMaxSaveFileBytes))
        return MoveAside(
            fmt::format("file is {} bytes, over the limit of {}", info.st_size, kMaxSaveFileBytes));

    // One byte past the cap, so a file that grew after the stat is still caught as too large.
    std::vector<std::uint8_t> bytes(kMaxSaveFileBytes + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return MoveAside(fmt::format("cannot read: {}", Reason(errno)));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }

    const SaveFileRead read = ReadSaveFile(std::span(bytes.data(), size));
    if (!read.ok) return MoveAside(fmt::format("{} (byte {})", read.error, read.errorOffset));

    SaveLoad result;
    result.status = SaveLoadStatus::Loaded;
    result.data = read.data;
    if (result.data.level < 1) {
        // No level scene has a number below 1; the first level is the honest reading.
        engine::Log::Warning("save: {} holds level {}; playing level 1", m_Path.string(),
                             result.data.level);
        result.data.level = 1;
    }
    return result;
}

bool SaveStore::LoadInto(PlayerData& data) {
    const SaveLoad load = Load();
    if (load.Loaded()) data = load.data;
    return load.Loaded();
}

SaveLoad SaveStore::MoveAside(std::string reason) {
    SaveLoad result;
    result.error = std::move(reason);
    if (m_Ops.Rename(m_Path.c_str(), m_BadPath.c_str()) == 0) {
        result.status = SaveLoadStatus::MovedAside;
        engine::Log::Warning("save: {} is unreadable ({}); moved it to {} and kept the defaults",
                             m_Path.string(), result.error, m_BadPath.string());
    } else {
        result.status = SaveLoadStatus::Failed;
        engine::Log::Error(
            "save: {} is unreadable ({}) and could not be moved to {}: {}; kept the defaults",
            m_Path.string(), result.error, m_BadPath.string(), Reason(errno));
    }
    return result;
}

}  // namespace game
