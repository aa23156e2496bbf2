#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/folder_lock.h"
#include "engine/platform/folder_move.h"
#include "engine/platform/write_permit.h"

namespace engine::platform {

/// Where the data folder's location came from, in order of precedence.
enum class DataFolderSource { Flag, Environment, DataHome };

struct DataFolderResult;

/// What a game calls itself where its data folder is concerned; the game's own names.
struct DataFolderNames {
    /// Moves the folder when no flag is given ("MYGAME_DATA_DIR"); empty for none.
    std::string environmentVariable;
    /// The folder's name in the user's data home ("mygame": $XDG_DATA_HOME/mygame).
    std::string folderName;
    /// Where earlier versions kept the folder, relative to the data home ("MyGame/MyGame"):
    /// moved to the new place on the first start that finds one there.
    std::vector<std::string> earlierFolders;
    /// How a player knows the game, for "in use by another NAME"; empty says "game".
    std::string gameName;
};

/// The per-user folder that holds this player's save, logs and analytics. Chosen, in order, from
/// the app's `--data-dir DIR`, the game's environment variable, then the game's folder in the
/// user's data home (`$XDG_DATA_HOME`, else `~/.local/share`, as the XDG base directories say);
/// created when missing. An open folder holds its lock (FolderLock) for as long as it
/// or a copy of it lives; a second game that opens the same folder gets it refused (Refusal), as
/// does anyone when the folder cannot be made or written: the game then plays on, keeping its
/// progress only in memory.
class DataFolder {
public:
    /// Opens the data folder: `flagDir` when not empty, else the environment variable when set
    /// and not empty, else the folder in the data home, first moving an earlier version's folder
    /// there (MoveFolder; each move is in the result for the log). Creates the folder (and its
    /// parents) and takes its lock. Gives no folder only when there is no path at all.
    static DataFolderResult Open(const DataFolderNames& names,
                                 const std::filesystem::path& flagDir = {});
    /// Opens (creating) exactly `root`; `source` is only reported back, `names` only said.
    static DataFolderResult OpenAt(const std::filesystem::path& root,
                                   DataFolderSource source = DataFolderSource::Flag,
                                   const DataFolderNames& names = {});

    /// The folder itself, as an absolute path.
    const std::filesystem::path& Root() const { return m_Root; }
    DataFolderSource Source() const { return m_Source; }
    /// Whether this run may write into the folder: None once it is made, writable and locked.
    WritePermit::FolderRefusal Refusal() const { return m_Refusal; }
    /// For a refused folder: its path, where it came from and why; empty otherwise.
    const std::string& Problem() const { return m_Problem; }

    /// Path of the file `name` directly in the folder (not checked, not created).
    std::filesystem::path File(std::string_view name) const;
    /// Path of the subfolder `name`, created when missing; empty (with an error in the engine
    /// log) when it cannot be created.
    std::filesystem::path Subfolder(std::string_view name) const;
    /// `logs/`, for the engine log and the ads log.
    std::filesystem::path LogsFolder() const { return Subfolder("logs"); }
    /// `analytics/`, for the local analytics services' event files.
    std::filesystem::path AnalyticsFolder() const { return Subfolder("analytics"); }

private:
    DataFolder(std::filesystem::path root, DataFolderSource source)
        : m_Root(std::move(root)), m_Source(source) {}

    std::filesystem::path m_Root;
    DataFolderSource m_Source;
    WritePermit::FolderRefusal m_Refusal = WritePermit::FolderRefusal::None;
    std::string m_Problem;
    // Shared so that copies of the folder keep the one lock alive.
    std::shared_ptr<FolderLock> m_Lock;
};

/// The outcome of opening the data folder: a folder (perhaps refused, see Refusal), or, when no
/// path could be found, an error saying so.
struct DataFolderResult {
    std::optional<DataFolder> folder;
    std::string error;
    /// The earlier versions' folders found on the way and what became of them.
    std::vector<FolderMove> moves;
};

/// The user's data home: `$XDG_DATA_HOME` when it is an absolute path, else `~/.local/share`
/// (the home folder from `$HOME`, else the password database); empty when there is no home.
std::filesystem::path UserDataHome();

}  // namespace engine::platform
