#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "core/player_data.h"

namespace game {

/// The system calls that open, write, rename and remove the save's files, so that tests can make
/// one of them fail. Each has the POSIX contract: a result of -1 means failure with the reason in
/// errno.
class SaveFileOps {
public:
    virtual ~SaveFileOps() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    /// The plain system calls; what every store uses unless given others.
    static SaveFileOps& System();
};

/// How a Load went.
enum class SaveLoadStatus {
    Loaded,      ///< the file was read; the values are in SaveLoad::data
    Missing,     ///< there is no save yet; the caller's values stand
    MovedAside,  ///< the file was unreadable and now lies at BadPath(); the caller's values stand
    Failed,      ///< the file was unreadable and could not be moved aside either
};

/// What SaveStore::Load found.
struct SaveLoad {
    SaveLoadStatus status = SaveLoadStatus::Missing;
    /// The stored values with the level raised to at least 1; meaningful only when Loaded.
    PlayerData data;
    /// Why the file was refused, when it was.
    std::string error;

    bool Loaded() const { return status == SaveLoadStatus::Loaded; }
};

/// What SaveStore::Save did.
struct SaveWrite {
    bool ok = false;
    /// When not ok: the step that failed and the system's reason.
    std::string error;
};

/// The player's save file, playerinfo.dat in the data folder. A save replaces the file in one
/// step (temporary file in the same folder, fsync, rename), so a crash, a kill or a full disk
/// leaves either the old file or the new one, never a torn one. A file that cannot be read is
/// moved to playerinfo.dat.bad rather than left for the next save to overwrite. Failures are
/// logged and returned; nothing is thrown.
class SaveStore {
public:
    /// `folder` is the per-user data folder; it must exist before the first save.
    explicit SaveStore(std::filesystem::path folder, SaveFileOps& ops = SaveFileOps::System());

    /// Writes `data` over the save. On failure the old file is left as it was.
    SaveWrite Save(const PlayerData& data);
    /// Reads the save, if there is one.
    SaveLoad Load();
    /// Copies the stored values into `data` when the save was read; otherwise leaves it alone,
    /// so the caller's defaults stand. Returns whether it copied.
    bool LoadInto(PlayerData& data);

    /// The save file: folder/playerinfo.dat.
    const std::filesystem::path& Path() const { return m_Path; }
    /// Where an unreadable save is moved: folder/playerinfo.dat.bad.
    const std::filesystem::path& BadPath() const { return m_BadPath; }
    /// The temporary file a save is written to before the rename.
    const std::filesystem::path& TempPath() const { return m_TempPath; }

private:
    SaveLoad MoveAside(std::string reason);

    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
    std::filesystem::path m_BadPath;
    std::filesystem::path m_TempPath;
    SaveFileOps& m_Ops;
};

}  // namespace game
