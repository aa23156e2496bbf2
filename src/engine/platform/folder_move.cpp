#include "engine/platform/folder_move.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/platform/folder_lock.h"

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

// Moves one file or folder to a place that is free, copying when a rename cannot cross file
// systems. The source is removed only once its copy is whole. Empty when it worked, else why not.
std::string MoveEntry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return {};
    if (ec != std::errc::cross_device_link) return ec.message();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        const std::string why = ec.message();
        std::error_code ignored;
        fs::remove_all(to, ignored);
        return "cannot copy it: " + why;
    }
    fs::remove_all(from, ec);
    return {};
}

// Moves every entry of `from` into `to`, into the folders both have by recursion; a file (or a
// file against a folder) the new place already has stays in `from`, named in `keptBack` by its
// path under the old folder. A folder emptied so is removed.
void MoveInto(const fs::path& from, const fs::path& to, const fs::path& under,
              std::vector<std::string>& keptBack) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(from, ec))
        entries.push_back(entry.path());
    if (ec) {
        keptBack.push_back((under / "").string() + "* (cannot list it: " + ec.message() + ")");
        return;
    }
    for (const fs::path& entry : entries) {
        const fs::path target = to / entry.filename();
        const fs::path named = under / entry.filename();
        if (!fs::exists(fs::symlink_status(target, ec))) {
            if (std::string failed = MoveEntry(entry, target); !failed.empty())
                keptBack.push_back(named.string() + " (" + failed + ")");
        } else if (fs::is_directory(fs::symlink_status(entry, ec)) &&
                   fs::is_directory(fs::symlink_status(target, ec))) {
            MoveInto(entry, target, named, keptBack);
            if (fs::is_empty(entry, ec)) fs::remove(entry, ec);
        } else {
            keptBack.push_back(named.string() + " (the new folder has its own)");
        }
    }
}

bool IsInside(const fs::path& dir, const fs::path& parent) {
    const fs::path relative = dir.lexically_relative(parent);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// Removes `dir` and its parents while they are empty, up to and not including `stopAt`.
void RemoveEmptyParents(fs::path dir, const fs::path& stopAt) {
    std::error_code ec;
    while (IsInside(dir, stopAt) && fs::is_empty(dir, ec) && !ec) {
        if (!fs::remove(dir, ec)) return;
        dir = dir.parent_path();
    }
}

}  // namespace

std::string FolderMove::Describe() const {
    switch (outcome) {
        case Outcome::NothingToMove:
            return {};
        case Outcome::Moved:
            return fmt::format("moved {} to {}", from.string(), to.string());
        case Outcome::PartlyMoved:
            return fmt::format("moved {} to {}, but kept back in the old folder: {}", from.string(),
                               to.string(), fmt::join(keptBack, "; "));
        case Outcome::InUse:
            return fmt::format(
                "{} is in use by another program, so it stays there for now and "
                "is moved to {} on a later start",
                from.string(), to.string());
    }
    return {};
}

FolderMove MoveFolder(const fs::path& from, const fs::path& to, const fs::path& stopAt) {
    FolderMove move;
    move.from = from;
    move.to = to;
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return move;

    // Held while moving, so an older game started meanwhile finds the folder in use rather than
    // half gone; let go on return, as `to` may be the very same folder, which its opener locks.
    FolderLock lock;
    std::string why;
    if (FolderLock::TryLock(from, lock, why) == FolderLock::Outcome::HeldElsewhere) {
        move.outcome = FolderMove::Outcome::InUse;
        return move;
    }

    if (!fs::exists(fs::symlink_status(to, ec))) {
        fs::create_directories(to.parent_path(), ec);
        fs::rename(from, to, ec);
        if (!ec) {
            move.outcome = FolderMove::Outcome::Moved;
            RemoveEmptyParents(from.parent_path(), stopAt);
            return move;
        }
        // Another file system, most likely: entry by entry below.
    }

    fs::create_directories(to, ec);
    if (ec) {
        move.outcome = FolderMove::Outcome::PartlyMoved;
        move.keptBack.push_back("everything (cannot create the new folder: " + ec.message() + ")");
        return move;
    }
    MoveInto(from, to, {}, move.keptBack);
    if (!move.keptBack.empty()) {
        move.outcome = FolderMove::Outcome::PartlyMoved;
        return move;
    }
    move.outcome = FolderMove::Outcome::Moved;
    RemoveEmptyParents(from, stopAt);
    return move;
}

}  // namespace engine::platform
