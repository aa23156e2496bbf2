#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log/log.h"

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

// Creates `dir` and its parents and checks that the result really is a folder we can write in:
// a path that names an existing file, or a read-only parent, must fail here and not at the first
// save.
std::string MakeFolder(const fs::path& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "it exists and is not a folder";
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return "it exists and is not a folder";
    // Made afresh, never opened through whatever a crash or someone else left by its name: a
    // link there would have the probe truncate the file it points at.
    const fs::path probe = dir / ".write-probe";
    ::unlink(probe.c_str());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "it is not writable";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string_view FromWhere(DataFolderSource source, const DataFolderNames& names) {
    switch (source) {
        case DataFolderSource::Flag:
            return "--data-dir";
        case DataFolderSource::Environment:
            return names.environmentVariable;
        case DataFolderSource::DataHome:
            return "the data home";
    }
    return "?";
}

}  // namespace

DataFolderResult DataFolder::Open(const DataFolderNames& names, const fs::path& flagDir) {
    if (!flagDir.empty()) return OpenAt(flagDir, DataFolderSource::Flag, names);

    const char* env = names.environmentVariable.empty()
                          ? nullptr
                          : std::getenv(names.environmentVariable.c_str());
    if (env != nullptr && *env != '\0') return OpenAt(env, DataFolderSource::Environment, names);

    const fs::path home = UserDataHome();
    if (home.empty() || names.folderName.empty()) {
        std::string error = "data folder: this user has no home folder (give --data-dir DIR";
        if (!names.environmentVariable.empty()) error += " or set " + names.environmentVariable;
        return {std::nullopt, error + ")", {}};
    }
    const fs::path root = home / names.folderName;
    std::vector<FolderMove> moves;
    for (const std::string& earlier : names.earlierFolders) {
        FolderMove move = MoveFolder(home / earlier, root, home);
        if (move.outcome != FolderMove::Outcome::NothingToMove) moves.push_back(std::move(move));
    }
    DataFolderResult result = OpenAt(root, DataFolderSource::DataHome, names);
    result.moves = std::move(moves);
    return result;
}

fs::path UserDataHome() {
    // A relative XDG_DATA_HOME is ignored, as the freedesktop.org base-directory rules say: it
    // would name a different folder from every working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg).lexically_normal();
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0') return {};
    return fs::path(home) / ".local" / "share";
}

DataFolderResult DataFolder::OpenAt(const fs::path& root, DataFolderSource source,
                                    const DataFolderNames& names) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    if (ec) absolute = root;
    absolute = absolute.lexically_normal();
    // A trailing separator (SDL's preference path has one) would make Root() compare unequal to
    // the same folder given without it.
    if (!absolute.has_filename() && absolute.has_parent_path() &&
        absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    DataFolder folder(absolute, source);
    const std::string named = "data folder " + absolute.string() + " (from " +
                              std::string(FromWhere(source, names)) + ")";
    if (std::string why = MakeFolder(absolute); !why.empty()) {
        folder.m_Refusal = WritePermit::FolderRefusal::Unusable;
        folder.m_Problem = named + " cannot be used: " + why;
        return {std::move(folder), {}, {}};
    }
    auto lock = std::make_shared<FolderLock>();
    std::string why;
    switch (FolderLock::TryLock(absolute, *lock, why)) {
        case FolderLock::Outcome::Locked:
            folder.m_Lock = std::move(lock);
            break;
        case FolderLock::Outcome::HeldElsewhere:
            folder.m_Refusal = WritePermit::FolderRefusal::HeldByAnotherGame;
            folder.m_Problem = named + " is in use by another " +
                               (names.gameName.empty() ? "game" : names.gameName) + " (" + why +
                               ")";
            break;
        case FolderLock::Outcome::Failed:
            // A file system without locks: one game alone is the common case, so play on and
            // keep the progress rather than refuse it for a lock that cannot be had.
            Log::Warning("{}: cannot be locked ({}); a second game on it could overwrite saves",
                         named, why);
            break;
    }
    return {std::move(folder), {}, {}};
}

fs::path DataFolder::File(std::string_view name) const {
    return m_Root / fs::path(name);
}

fs::path DataFolder::Subfolder(std::string_view name) const {
    fs::path dir = m_Root / fs::path(name);
    std::error_code ec;
    // What the game writes in its folder is never reached through a link, a linked subfolder's
    // files included.
    std::string why =
        fs::is_symlink(fs::symlink_status(dir, ec)) ? "it is a symbolic link" : MakeFolder(dir);
    if (!why.empty()) {
        Log::Error("data folder: subfolder {} cannot be created: {}", dir.string(), why);
        return {};
    }
    return dir;
}

}  // namespace engine::platform
