#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::platform {

/// What moving a folder to a new place did, for the log.
struct FolderMove {
    enum class Outcome {
        /// There was no folder at the old place.
        NothingToMove,
        /// Everything in it is at the new place and the old folder is gone.
        Moved,
        /// Some of it stayed behind, each entry named in `keptBack`, the old folder with it.
        PartlyMoved,
        /// Another program holds the old folder's lock (an older game still running): nothing
        /// was touched, a later start moves it.
        InUse,
    };
    Outcome outcome = Outcome::NothingToMove;
    std::filesystem::path from;
    std::filesystem::path to;
    /// Files and folders left in the old folder, by their path in it, with why: the new folder
    /// has a file of the same name, or it could not be moved.
    std::vector<std::string> keptBack;

    /// One line for the log; empty when there was nothing to move.
    std::string Describe() const;
};

/// Moves the folder `from` to `to`, losing nothing: in one rename when `to` does not exist and
/// both are on one file system; else entry by entry, copying across file systems and merging
/// folders both have, keeping back in `from` each file `to` already has one of that name for
/// (neither side is overwritten). The old folder is removed once empty, and so are its parents up
/// to `stopAt` when that leaves them empty. A folder locked by another program (FolderLock) is left
/// alone.
FolderMove MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                      const std::filesystem::path& stopAt);

}  // namespace engine::platform
