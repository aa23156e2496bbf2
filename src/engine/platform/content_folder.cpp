/*
 * Turns a set of possible places into one checked content folder or an error text. Find tries them
 * in a fixed order and hands the first that applies to OpenAt, which makes the path absolute and
 * asks Missing what it lacks. That choice is final: a flag naming a bad folder gives an error, and
 * the environment variable is not tried after it.
 */
#include "engine/platform/content_folder.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

// Gives a folder one spelling without resolving symbolic links: a relative path starts from the
// current directory, and "/opt/game/" becomes "/opt/game". The root "/" has no file name either,
// so it is excluded from the trimming.
fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute.has_parent_path() &&
        absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

/// The first line of a small text file, without its line break; empty when there is none.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // getline removes only the line feed, so a file with CR LF endings would leave a carriage
    // return in the folder's name.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

// A path that cannot be examined counts as missing, since the error codes are not looked at. With
// scenes/ and an assets/ that has no project.json, the result is "prefabs/, assets/project.json";
// with no assets/ at all, project.json is not listed as well.
std::string ContentFolder::Missing(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "the folder itself";
    std::string missing;
    auto need = [&](bool present, std::string_view what) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += what;
    };
    need(fs::is_directory(root / "scenes", ec), "scenes/");
    need(fs::is_directory(root / "prefabs", ec), "prefabs/");
    const bool assets = fs::is_directory(root / "assets", ec);
    need(assets, "assets/");
    // Without it no scene can be built: tags and layers come from there.
    if (assets) need(fs::is_regular_file(root / "assets/project.json", ec), "assets/project.json");
    return missing;
}

ContentFolderResult ContentFolder::OpenAt(const fs::path& root, ContentSource source,
                                          std::string reason) {
    const fs::path absolute = Absolute(root);
    if (std::string missing = Missing(absolute); !missing.empty()) {
        return {std::nullopt,
                fmt::format("content folder {} ({}) is missing {}: it must hold scenes/, "
                            "prefabs/ and assets/project.json",
                            absolute.string(), reason, missing)};
    }
    // Success fills only the folder and failure only the error, so callers can test either.
    return {ContentFolder(absolute, source, std::move(reason)), {}};
}

ContentFolderResult ContentFolder::Find(const ContentSearch& search) {
    if (!search.flagDir.empty())
        return OpenAt(search.flagDir, ContentSource::Flag, "given with --content");

    if (!search.environmentVariable.empty()) {
        const char* env = std::getenv(search.environmentVariable.c_str());
        // A variable set to an empty string counts as unset.
        if (env != nullptr && *env != '\0')
            return OpenAt(env, ContentSource::Environment, "from " + search.environmentVariable);
    }

    const fs::path executable = Absolute(search.executable);
    const fs::path programFolder = executable.parent_path();
    std::error_code ec;
    // Gathers the places tried without success for the last error. The flag and the variable never
    // appear in it, because using either returns at once.
    std::string looked;
    if (!search.installedRelative.empty()) {
        // With the program in /usr/bin and "../share/game" as the relative path, this gives
        // /usr/share/game.
        const fs::path installed = Absolute(programFolder / search.installedRelative);
        // Once the prefix has the folder, the program is installed: a broken install is
        // reported as such instead of quietly reading some other tree.
        if (fs::exists(installed, ec))
            return OpenAt(installed, ContentSource::Installed,
                          "installed beside " + executable.string());
        looked += installed.string();
    }
    if (!search.buildTreeMarker.empty()) {
        const fs::path marker = programFolder / search.buildTreeMarker;
        if (fs::is_regular_file(marker, ec)) {
            const std::string repository = FirstLine(marker);
            if (repository.empty()) {
                return {std::nullopt,
                        fmt::format("content folder: {} names no folder", marker.string())};
            }
            return OpenAt(
                repository, ContentSource::BuildTree,
                "the repository this build tree was made from, named in " + marker.string());
        }
        if (!looked.empty()) looked += " and ";
        looked += marker.string();
    }
    std::string howTo = "give --content DIR";
    if (!search.environmentVariable.empty()) howTo += " or set " + search.environmentVariable;
    return {std::nullopt, fmt::format("content folder: none found (looked for {}); {}",
                                      looked.empty() ? std::string("nothing") : looked, howTo)};
}

}  // namespace engine::platform
