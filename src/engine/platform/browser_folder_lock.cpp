#include <system_error>

#include "engine/platform/browser_page.h"
#include "engine/platform/folder_lock.h"

namespace engine::platform {

// In the browser every tab of the game has a file system of its own in memory, copied to and
// from the one storage they share, so a lock on the folder would hold nothing back. The page
// takes the browser's own lock on that storage before the game starts (navigator.locks, which
// the browser lets go when the tab closes), and the folder counts as locked while it holds it.
// m_Fd only marks a held lock here.

FolderLock::~FolderLock() = default;

FolderLock::FolderLock(FolderLock&& other) noexcept : m_Fd(other.m_Fd) {
    other.m_Fd = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    m_Fd = other.m_Fd;
    if (this != &other) other.m_Fd = -1;
    return *this;
}

FolderLock::Outcome FolderLock::TryLock(const std::filesystem::path& folder, FolderLock& lock,
                                        std::string& error) {
    lock = FolderLock();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = ec ? ec.message() : "not a folder";
        return Outcome::Failed;
    }
    if (!browser_page::HoldsStorageLock()) {
        error = "the game is open in another tab, which holds its storage";
        return Outcome::HeldElsewhere;
    }
    lock.m_Fd = 0;
    return Outcome::Locked;
}

}  // namespace engine::platform
