#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/player_data.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/file_ops.h"
#include "engine/platform/write_permit.h"

namespace engine {
class World;
}

namespace game {

/// How a Load went.
enum class SaveLoadStatus {
    Loaded,      ///< the file was read; the values are in SaveLoad::data
    Missing,     ///< there is no save yet; the caller's values stand
    MovedAside,  ///< the file held no save; it now lies at SaveLoad::movedTo, the values stand
    Unreadable,  ///< the file could not be opened or read (permission, I/O); it is left alone
                 ///< and nothing is written over it for the rest of the run
    Failed,      ///< the file held no save and was left in place: it could not be moved, or this
                 ///< run may not write the folder (another game holds it)
};

/// What SaveStore::Load found.
struct SaveLoad {
    SaveLoadStatus status = SaveLoadStatus::Missing;
    /// The stored values with the level raised to at least 1 and the coins to at least 0;
    /// meaningful only when Loaded.
    PlayerData data;
    /// Why the file was refused, when it was.
    std::string error;
    /// Where a refused file was moved, when it was.
    std::filesystem::path movedTo;

    bool Loaded() const { return status == SaveLoadStatus::Loaded; }
};

/// What SaveStore::Save did.
struct SaveWrite {
    /// Written (or, for the run's store, handed to the writer, or already on disk).
    bool ok = false;
    /// When not ok: why, e.g. the step that failed and the system's reason.
    std::string error;
};

/// The player's save file, playerinfo.dat in the data folder.
///
/// A save replaces the file whole (engine::platform::ReplaceFile), so a crash, a kill or a full
/// disk leaves the old file or the new one, never a torn or empty one. The run's store hands
/// its saves to the background writer, so no frame waits for the disk, and a save of the bytes
/// already on disk writes nothing; Load waits for the writer first, so it reads what was saved.
///
/// Nothing the player earned is lost to a fault: a file that holds no save is moved aside to a
/// name of its own (playerinfo.dat.bad, then .bad.2, .bad.3, ...), never over an earlier one; a
/// file that cannot be opened or read for any reason but its absence is left alone and refused
/// in the permit, so this run writes nothing over it; anything but a regular file (a FIFO, a
/// device, a folder) is refused at once without opening it; at most kMaxSaveFileBytes are read.
/// A save this run may not write (WritePermit), or whose write failed on the run's writer (a
/// full disk, a folder made read-only mid-run), is kept in memory and given by the next Load
/// instead, so the game plays on with its progress until it ends; a failed write is tried again at
/// the next save. Failures are logged and returned; nothing is thrown.
class SaveStore {
public:
    /// A store of its own, for tools and tests: saves are written at once on the calling
    /// thread, and every write in `folder` is allowed. `folder` must exist before the first save.
    explicit SaveStore(std::filesystem::path folder,
                       engine::platform::FileOps& ops = engine::platform::FileOps::System());
    /// The run's store: saves go to `writer`, and `permit` decides what may be written. Both
    /// must outlive the store. The writer is made ready for the save file here, so no save
    /// allocates.
    SaveStore(std::filesystem::path folder, engine::platform::BackgroundWriter& writer,
              engine::platform::WritePermit& permit,
              engine::platform::FileOps& ops = engine::platform::FileOps::System());

    /// The store over the data folder, writer and permit of `world`'s services, kept for as
    /// long as the world holds the same services (so a save per coin builds nothing); null
    /// without services or without a data folder.
    static SaveStore* ForRun(const engine::World& world);

    /// Writes `data` over the save. On failure the old file is left as it was.
    SaveWrite Save(const PlayerData& data);
    /// Reads the save, if there is one; after a save this run could not write, gives that.
    SaveLoad Load();
    /// Copies the stored values into `data` when the save was read; otherwise leaves it alone,
    /// so the caller's defaults stand. Returns whether it copied.
    bool LoadInto(PlayerData& data);

    /// For the run's store: why the newest save did not reach the disk, the system's reason
    /// alone ("No space left on device"); empty when it did, or when nothing was saved yet. (A
    /// store of its own says so in Save's result.)
    std::string WriteFailure() const;

    /// The save file: folder/playerinfo.dat.
    const std::filesystem::path& Path() const { return m_Path; }
    /// Where the first unreadable save is moved: folder/playerinfo.dat.bad.
    const std::filesystem::path& BadPath() const { return m_BadPath; }

private:
    bool MayWrite() const;
    void Refuse(const std::string& detail);
    /// A well-formed record as the game plays it: a level below 1 and a negative coin total
    /// are damage, read as level 1 and no coins.
    SaveLoad Corrected(const PlayerData& read);
    SaveLoad MoveAside(std::string reason);
    SaveLoad LeaveUnreadable(std::string reason);

    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
    std::filesystem::path m_BadPath;
    engine::platform::FileOps& m_Ops;
    engine::platform::BackgroundWriter* m_Writer = nullptr;
    engine::platform::WritePermit* m_Permit = nullptr;
    /// For a store of its own: the file could not be read, so it is not written either.
    bool m_Refused = false;
    /// The latest save this run may not write: what the next load gives, so that progress
    /// lives on in memory from scene to scene.
    std::optional<PlayerData> m_Unsaved;
    /// The latest save handed on to be written, for a Load after its write failed.
    std::optional<PlayerData> m_LastSaved;
    /// The last record read that needed correcting, already warned about.
    std::optional<PlayerData> m_Corrected;
    /// Reused for every save, so a save allocates nothing.
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace game
