#include "engine/platform/file_watcher.h"

#include <fmt/format.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::platform {
namespace {

// A finished write, a file renamed into or out of the folder, a removed file. Creation and plain
// modifications are left out: they come before or during the write, when the file is not whole
// yet; the close that ends the write comes once, after it.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
// The folder itself moved away: its watch would follow it to its new name.
constexpr std::uint32_t kFolderEvents = IN_MOVE_SELF;

void Add(std::vector<std::filesystem::path>& changed, std::filesystem::path path) {
    if (std::find(changed.begin(), changed.end(), path) == changed.end())
        changed.push_back(std::move(path));
}

}  // namespace

std::unique_ptr<FileWatcher> FileWatcher::Create(std::string& error) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot watch files: {}", std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<FileWatcher>(new FileWatcher(fd));
}

FileWatcher::~FileWatcher() {
    close(m_Fd);
}

int FileWatcher::AddWatch(const std::filesystem::path& folder) {
    const int wd = inotify_add_watch(m_Fd, folder.c_str(), kEvents | kFolderEvents | IN_ONLYDIR);
    if (wd >= 0) m_Folders[wd] = folder;
    return wd;
}

bool FileWatcher::WatchFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (std::find(m_Wanted.begin(), m_Wanted.end(), absolute) == m_Wanted.end())
        m_Wanted.push_back(absolute);
    if (AddWatch(absolute) < 0) {
        error = fmt::format("cannot watch {}: {}", absolute.string(), std::strerror(errno));
        return false;
    }
    return true;
}

void FileWatcher::Rewatch(std::vector<std::filesystem::path>& changed) {
    for (const std::filesystem::path& folder : m_Wanted) {
        const bool watched = std::any_of(m_Folders.begin(), m_Folders.end(),
                                         [&](const auto& f) { return f.second == folder; });
        if (watched || AddWatch(folder) < 0) continue;
        // Whatever was written into it before the watch came up was not seen.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (!entry.is_directory(ec)) Add(changed, entry.path());
    }
}

std::vector<std::filesystem::path> FileWatcher::TakeChanges(bool* overflowed) {
    std::vector<std::filesystem::path> changed;
    if (overflowed) *overflowed = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = read(m_Fd, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                if (overflowed) *overflowed = true;
                continue;
            }
            if (event->mask & IN_IGNORED) {
                m_Folders.erase(event->wd);  // the folder went away
                continue;
            }
            if (event->mask & IN_MOVE_SELF) {
                // Its files now live under another name: the watch is dropped, and the folder
                // is watched again once one by its name is back.
                inotify_rm_watch(m_Fd, event->wd);
                m_Folders.erase(event->wd);
                continue;
            }
            const auto folder = m_Folders.find(event->wd);
            if (folder == m_Folders.end() || event->len == 0 || (event->mask & IN_ISDIR)) continue;
            Add(changed, folder->second / event->name);
        }
    }
    if (m_Folders.size() < m_Wanted.size()) Rewatch(changed);
    return changed;
}

}  // namespace engine::platform
