#pragma once

#include <filesystem>
#include <string>

namespace engine::platform {

/// An advisory lock on a folder, held until destroyed: an exclusive flock on the folder itself,
/// which the system drops when the process ends however it ends, so a crash never leaves the
/// folder locked. Locks are per open folder, so two locks in one process conflict just as two
/// games do.
class FolderLock {
public:
    /// What TryLock found.
    enum class Outcome { Locked, HeldElsewhere, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Takes the lock on `folder` without waiting. On HeldElsewhere or Failed the lock holds
    /// nothing and `error` says why.
    static Outcome TryLock(const std::filesystem::path& folder, FolderLock& lock,
                           std::string& error);

    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

}  // namespace engine::platform
