#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::platform {

/// Where the content folder's location came from, in the order the places are tried.
enum class ContentSource { Flag, Environment, Installed, BuildTree };

/// The places a program may find its content in; the app fills in its own names.
struct ContentSearch {
    /// From the command line (`--content DIR`); empty when not given.
    std::filesystem::path flagDir;
    /// The environment variable that moves the content ("HOOPHOP_CONTENT_DIR").
    std::string environmentVariable;
    /// The running program (/proc/self/exe).
    std::filesystem::path executable;
    /// The installed content relative to the program's folder ("../share/hoophop").
    std::filesystem::path installedRelative;
    /// A file beside the program that only a build tree has, holding the path of the repository
    /// the program was built from ("hoophop-content.txt").
    std::string buildTreeMarker;
};

struct ContentFolderResult;

/// The read-only folder a game ships with: `scenes/`, `prefabs/` and `assets/` (with
/// `assets/project.json`). Taken, in order, from the flag, the environment variable, the
/// installed folder beside the program, then the repository a build tree names. An installed
/// program never looks past its own prefix, and nothing compiled into the program is consulted.
class ContentFolder {
public:
    static ContentFolderResult Find(const ContentSearch& search);
    /// Takes exactly `root`; false (with what is missing in the error) when it lacks the content.
    static ContentFolderResult OpenAt(const std::filesystem::path& root, ContentSource source,
                                      std::string reason);
    /// What `root` lacks of the expected content ("scenes/, assets/project.json"); empty when
    /// nothing is missing.
    static std::string Missing(const std::filesystem::path& root);

    /// The folder, as an absolute path.
    const std::filesystem::path& Root() const { return m_Root; }
    ContentSource Source() const { return m_Source; }
    /// Why this folder was taken, for the log ("installed beside /usr/bin/hoophop").
    const std::string& Reason() const { return m_Reason; }

private:
    ContentFolder(std::filesystem::path root, ContentSource source, std::string reason)
        : m_Root(std::move(root)), m_Source(source), m_Reason(std::move(reason)) {}

    std::filesystem::path m_Root;
    ContentSource m_Source;
    std::string m_Reason;
};

/// A content folder, or an error that names the folder, where it came from and what it lacks.
struct ContentFolderResult {
    std::optional<ContentFolder> folder;
    std::string error;
};

}  // namespace engine::platform
