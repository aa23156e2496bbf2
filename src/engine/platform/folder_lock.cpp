/*
 * Takes an exclusive flock on the folder's own descriptor and keeps that descriptor as the lock's
 * whole state, with -1 meaning nothing is held. Moving hands the descriptor over and leaves -1
 * behind, so one object closes it, and closing it is what releases the lock.
 */
#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine::platform {

FolderLock::~FolderLock() {
    if (m_Fd >= 0) ::close(m_Fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
}

FolderLock::Outcome FolderLock::TryLock(const std::filesystem::path& folder, FolderLock& lock,
                                        std::string& error) {
    // Whatever `lock` held is released first, so taking the same folder again with the same object
    // does not conflict with itself.
    lock = FolderLock();
    // The folder itself rather than a lock file in it: that works in a read-only folder too, and
    // leaves nothing behind.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return Outcome::Failed;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close may overwrite errno, so the reason is saved before it.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "another program holds its lock";
            return Outcome::HeldElsewhere;
        }
        error = std::error_code(why, std::generic_category()).message();
        return Outcome::Failed;
    }
    lock.m_Fd = fd;
    return Outcome::Locked;
}

}  // namespace engine::platform
