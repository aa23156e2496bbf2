#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

/// Tells which files in some folders were written, replaced or removed, through Linux's
/// inotify: the kernel queues the changes, and taking them is one non-blocking read, so a
/// program can ask every frame at no cost. Folders are watched rather than files because editors
/// save by writing a new file and renaming it over the old one, which a watch on the old file
/// would never see. A watched folder that is removed or moved away is watched again once a
/// folder by its name is back, and every file then in it counts as changed.
class FileWatcher {
public:
    /// Null with the reason in `error` when the system refuses a watcher.
    static std::unique_ptr<FileWatcher> Create(std::string& error);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    /// Watches the files directly in `folder` (not its subfolders); watching a folder twice is
    /// one watch. False with the reason in `error` when it cannot be watched now; one that does
    /// not exist yet is watched from when it is made.
    bool WatchFolder(const std::filesystem::path& folder, std::string& error);

    /// The files changed since the last call, as absolute paths, each once, in the order first
    /// seen; never waits. When the kernel's queue overflowed, some changes were lost:
    /// `overflowed` is set and the caller should treat every file as changed.
    std::vector<std::filesystem::path> TakeChanges(bool* overflowed = nullptr);

    /// The descriptor that becomes readable when a change is queued, for callers that wait.
    int Descriptor() const { return m_Fd; }

private:
    explicit FileWatcher(int fd) : m_Fd(fd) {}

    /// Adds the kernel's watch of `folder`; the watch descriptor, or -1 with errno.
    int AddWatch(const std::filesystem::path& folder);
    /// Watches again the folders that went away and are back, adding their files to `changed`.
    void Rewatch(std::vector<std::filesystem::path>& changed);

    int m_Fd;
    std::map<int, std::filesystem::path> m_Folders;
    /// Every folder asked for, watched or not: one that is missing is tried again at each take
    /// (a failed look-up is one cheap system call per missing folder).
    std::vector<std::filesystem::path> m_Wanted;
};

}  // namespace engine::platform
