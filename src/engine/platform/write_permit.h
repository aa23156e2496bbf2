#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

/// What this run may write into its data folder. One per run (Services::Permit()), consulted by
/// every store that keeps a file there, the save and the settings alike, so that they refuse
/// together and the player is told once, on the start screen (the game words it from Folder()
/// and AnyFileRefused()) and in the log.
///
/// The whole folder is refused when it cannot be written or another game holds it; a single
/// file is refused when it exists but could not be read (permission denied, an I/O error):
/// writing over it could destroy progress this run merely failed to read.
class WritePermit {
public:
    /// Why the folder takes no writes.
    enum class FolderRefusal {
        None,               ///< it takes them
        Unusable,           ///< missing and cannot be made, read-only, or a file in its place
        HeldByAnotherGame,  ///< another game on this folder holds its lock
    };

    /// Refuses every write into the folder for the rest of the run. `detail` names the folder
    /// and the reason, for the log.
    void RefuseFolder(FolderRefusal why, std::string detail);
    /// Refuses writes of `file` for the rest of the run.
    void RefuseFile(const std::filesystem::path& file, std::string detail);

    /// Whether files in the folder may be made, replaced, moved or removed at all.
    bool FolderWritable() const { return m_Folder == FolderRefusal::None; }
    FolderRefusal Folder() const { return m_Folder; }
    /// Whether `file` may be replaced: the folder takes writes and the file was not refused.
    bool MayWrite(const std::filesystem::path& file) const;
    /// Why writes are refused, with paths and reasons; empty when nothing is.
    const std::string& Detail() const { return m_Detail; }

    /// Whether any single file was refused (one that exists but could not be read).
    bool AnyFileRefused() const { return !m_RefusedFiles.empty(); }

private:
    FolderRefusal m_Folder = FolderRefusal::None;
    std::vector<std::filesystem::path> m_RefusedFiles;
    std::string m_Detail;
};

}  // namespace engine::platform
