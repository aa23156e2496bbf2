#include "core/save_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

#include "core/save_file.h"
#include "engine/core/regular_file.h"
#include "engine/log/log.h"
#include "engine/platform/replace_file.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {
namespace {

namespace platform = engine::platform;

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// How often an interrupted open is tried again before the file counts as unreadable.
constexpr int kOpenAttempts = 3;
// Names tried for a file moved aside before giving up: .bad, .bad.2, ... .bad.1000.
constexpr int kAsideNames = 1000;

class FileHandle {
public:
    FileHandle(platform::FileOps& ops, int fd) : m_Ops(ops), m_Fd(fd) {}
    ~FileHandle() {
        if (m_Fd >= 0) m_Ops.Close(m_Fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return m_Fd; }

private:
    platform::FileOps& m_Ops;
    int m_Fd;
};

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder, platform::FileOps& ops)
    : m_Folder(std::move(folder)),
      m_Path(m_Folder / "playerinfo.dat"),
      m_BadPath(m_Folder / "playerinfo.dat.bad"),
      m_Ops(ops) {}

SaveStore::SaveStore(std::filesystem::path folder, platform::BackgroundWriter& writer,
                     platform::WritePermit& permit, platform::FileOps& ops)
    : SaveStore(std::move(folder), ops) {
    m_Writer = &writer;
    m_Permit = &permit;
    // Made ready now, before any race: the first save of a new player comes at a coin.
    m_Bytes.reserve(kMaxSaveFileBytes);
    writer.Prepare(m_Path, kMaxSaveFileBytes);
}

SaveStore* SaveStore::ForRun(const engine::World& world) {
    // One store per services: its paths and byte buffer are made once per run, not once per
    // coin picked up.
    static std::unique_ptr<SaveStore> store;
    static std::uint64_t storeFor = 0;
    auto* services = world.GetService<services::Services>();
    if (!services || services->DataFolderPath().empty()) return nullptr;
    if (!store || storeFor != services->Id()) {
        store = std::make_unique<SaveStore>(services->DataFolderPath(), services->Writer(),
                                            services->Permit());
        storeFor = services->Id();
    }
    return store.get();
}

bool SaveStore::MayWrite() const {
    if (m_Refused) return false;
    return m_Permit == nullptr || m_Permit->MayWrite(m_Path);
}

void SaveStore::Refuse(const std::string& detail) {
    m_Refused = true;
    if (m_Permit) m_Permit->RefuseFile(m_Path, detail);
}

SaveWrite SaveStore::Save(const PlayerData& data) {
    if (!MayWrite()) {
        // Kept for the next scene's load instead. Why it is not written was said once, at load
        // or at start-up, and on the start screen; not again for every coin.
        m_Unsaved = data;
        return SaveWrite{false, "this run does not write the save"};
    }
    WriteSaveFileInto(m_Bytes, data);
    m_LastSaved = data;
    if (m_Writer) {
        m_Writer->Write(m_Path, m_Bytes);
        return SaveWrite{true, {}};
    }
    const platform::FileWrite write = platform::ReplaceFile(m_Ops, m_Path, m_Bytes);
    if (!write.ok) {
        engine::Log::Error("save: could not write {}: {}; the previous save is kept",
                           m_Path.string(), write.error);
        return SaveWrite{false, write.error};
    }
    if (!write.error.empty())
        engine::Log::Warning("save: {} was written, but {}", m_Path.string(), write.error);
    return SaveWrite{true, {}};
}

SaveLoad SaveStore::Load() {
    // What was saved must be what is read, also right after a save.
    if (m_Writer) m_Writer->Flush();
    // The disk holds older progress than this run saved: the run's own copy is the truth.
    std::optional<PlayerData> kept = m_Unsaved;
    if (!kept && !WriteFailure().empty()) kept = m_LastSaved;
    if (kept) {
        SaveLoad result;
        result.status = SaveLoadStatus::Loaded;
        result.data = *kept;
        return result;
    }
    // Only the run's store clears them: it holds the folder, and its writer has just finished.
    if (m_Writer && MayWrite()) platform::RemoveTemporaries(m_Ops, m_Path);

    // Looked at before it is opened: opening a FIFO waits for a writer, and a device may do
    // anything on open.
    struct stat info {};
    if (::stat(m_Path.c_str(), &info) != 0) {
        // A file in place of the folder holds no save either.
        if (errno == ENOENT || errno == ENOTDIR) return SaveLoad{};
        return LeaveUnreadable(fmt::format("cannot look at it: {}", Reason(errno)));
    }
    if (!S_ISREG(info.st_mode)) return MoveAside(engine::FileKindName(info.st_mode));

    int fd = -1;
    for (int attempt = 0; attempt < kOpenAttempts && fd < 0; ++attempt) {
        // Non-blocking all the same, in case something else took its place since the look.
        fd = m_Ops.Open(m_Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0 && errno != EINTR) break;
    }
    FileHandle file(m_Ops, fd);
    if (file.Get() < 0) {
        if (errno == ENOENT) return SaveLoad{};
        return LeaveUnreadable(fmt::format("cannot open it: {}", Reason(errno)));
    }
    if (::fstat(file.Get(), &info) != 0)
        return LeaveUnreadable(fmt::format("cannot look at it: {}", Reason(errno)));
    if (!S_ISREG(info.st_mode)) return MoveAside(engine::FileKindName(info.st_mode));
    if (info.st_size > static_cast<off_t>(kMaxSaveFileBytes))
        return MoveAside(
            fmt::format("file is {} bytes, over the limit of {}", info.st_size, kMaxSaveFileBytes));

    // One byte past the cap, so a file that grew after the look is still caught as too large.
    std::vector<std::uint8_t> bytes(kMaxSaveFileBytes + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = m_Ops.Read(file.Get(), bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LeaveUnreadable(fmt::format("cannot read it: {}", Reason(errno)));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }

    const std::span<const std::uint8_t> content(bytes.data(), size);
    const SaveFileRead read = ReadSaveFile(content);
    if (!read.ok) return MoveAside(fmt::format("{} (byte {})", read.error, read.errorOffset));
    if (m_Writer) m_Writer->Remember(m_Path, content);

    return Corrected(read.data);
}

SaveLoad SaveStore::Corrected(const PlayerData& read) {
    SaveLoad result;
    result.status = SaveLoadStatus::Loaded;
    result.data = read;
    // Every scene load reads the save again: the same damage is told once.
    const bool tell = m_Corrected != read;
    if (result.data.level < 1) {
        // No level scene has a number below 1; the first level is the honest reading.
        if (tell)
            engine::Log::Warning("save: {} holds level {}; playing level 1", m_Path.string(),
                                 result.data.level);
        result.data.level = 1;
    }
    if (result.data.coin < 0) {
        // No play takes coins away; a negative total is damage, and none is the honest reading.
        if (tell)
            engine::Log::Warning("save: {} holds a coin total of {}; starting from 0",
                                 m_Path.string(), result.data.coin);
        result.data.coin = 0;
    }
    if (result.data != read) m_Corrected = read;
    return result;
}

std::string SaveStore::WriteFailure() const {
    return m_Writer ? m_Writer->Failure(m_Path) : std::string();
}

bool SaveStore::LoadInto(PlayerData& data) {
    const SaveLoad load = Load();
    if (load.Loaded()) data = load.data;
    return load.Loaded();
}

SaveLoad SaveStore::LeaveUnreadable(std::string reason) {
    SaveLoad result;
    result.status = SaveLoadStatus::Unreadable;
    result.error = std::move(reason);
    const bool told = m_Refused;
    Refuse(fmt::format("save {} {}", m_Path.string(), result.error));
    if (told) return result;
    engine::Log::Warning(
        "save: {} exists but {}; playing from the defaults, and nothing is saved over it in this "
        "run",
        m_Path.string(), result.error);
    return result;
}

SaveLoad SaveStore::MoveAside(std::string reason) {
    SaveLoad result;
    result.error = std::move(reason);
    if (!MayWrite()) {
        // Another game holds the folder, or it is read-only: leave the file for whoever may.
        result.status = SaveLoadStatus::Failed;
        engine::Log::Warning("save: {} holds no save ({}); left in place, kept the defaults",
                             m_Path.string(), result.error);
        return result;
    }
    int error = 0;
    for (int n = 1; n <= kAsideNames; ++n) {
        std::filesystem::path aside = m_BadPath;
        if (n > 1) aside += fmt::format(".{}", n);
        if (m_Ops.RenameNoReplace(m_Path.c_str(), aside.c_str()) == 0) {
            result.status = SaveLoadStatus::MovedAside;
            result.movedTo = std::move(aside);
            engine::Log::Warning(
                "save: {} holds no save ({}); moved it to {} and kept the defaults",
                m_Path.string(), result.error, result.movedTo.string());
            return result;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    // Left where it is, the file would be written over by the next save; refuse that instead.
    result.status = SaveLoadStatus::Failed;
    Refuse(fmt::format("save {} holds no save and cannot be moved aside: {}", m_Path.string(),
                       Reason(error)));
    engine::Log::Error(
        "save: {} holds no save ({}) and could not be moved aside: {}; kept the defaults, and "
        "nothing is saved over it in this run",
        m_Path.string(), result.error, Reason(error));
    return result;
}

}  // namespace game
