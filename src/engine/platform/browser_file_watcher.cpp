#include "engine/platform/file_watcher.h"

namespace engine::platform {

// The browser build's content is packed into the page's data when it is built: nothing there
// changes while it runs.

std::unique_ptr<FileWatcher> FileWatcher::Create(std::string& error) {
    error = "the browser build cannot watch files (its content is packed into the page)";
    return nullptr;
}

FileWatcher::~FileWatcher() = default;

bool FileWatcher::WatchFolder(const std::filesystem::path&, std::string& error) {
    error = "the browser build cannot watch files";
    return false;
}

std::vector<std::filesystem::path> FileWatcher::TakeChanges(bool* overflowed) {
    if (overflowed != nullptr) *overflowed = false;
    return {};
}

}  // namespace engine::platform
