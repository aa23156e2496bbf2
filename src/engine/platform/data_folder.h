#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

/// Where the data folder's location came from, in order of precedence.
enum class DataFolderSource { Flag, Environment, Preferences };

std::string_view ToString(DataFolderSource source);

struct DataFolderResult;

/// The per-user folder that holds this player's save, logs and analytics. Chosen, in order, from
/// the app's `--data-dir DIR`, the environment variable HOOPHOP_DATA_DIR, then SDL's preference
/// path for this game; created when missing.
class DataFolder {
public:
    /// The environment variable that moves the data folder when no flag is given.
    static constexpr const char* kEnvironmentVariable = "HOOPHOP_DATA_DIR";
    /// Organisation and application names handed to SDL for the preference path.
    static constexpr const char* kOrganisation = "HoopHop";
    static constexpr const char* kApplication = "HoopHop";

    /// Opens the data folder: `flagDir` when not empty, else the environment variable when set
    /// and not empty, else SDL's preference path. Creates the folder (and its parents).
    static DataFolderResult Open(const std::filesystem::path& flagDir = {});
    /// Opens (creating) exactly `root`; `source` is only reported back.
    static DataFolderResult OpenAt(const std::filesystem::path& root,
                                   DataFolderSource source = DataFolderSource::Flag);

    /// The folder itself, as an absolute path.
    const std::filesystem::path& Root() const { return m_Root; }
    DataFolderSource Source() const { return m_Source; }

    /// Path of the file `name` directly in the folder (not checked, not created).
    std::filesystem::path File(std::string_view name) const;
    /// Path of the subfolder `name`, created when missing; empty (with an error in the engine
    /// log) when it cannot be created.
    std::filesystem::path Subfolder(std::string_view name) const;
    /// `logs/`, for the engine log and the ads log.
    std::filesystem::path LogsFolder() const { return Subfolder("logs"); }
    /// `analytics/`, for the local analytics services' event files.
    std::filesystem::path AnalyticsFolder() const { return Subfolder("analytics"); }

private:
    DataFolder(std::filesystem::path root, DataFolderSource source)
        : m_Root(std::move(root)), m_Source(source) {}

    std::filesystem::path m_Root;
    DataFolderSource m_Source;
};

/// The outcome of opening the data folder: a folder, or an error that names the path and where
/// it came from.
struct DataFolderResult {
    std::optional<DataFolder> folder;
    std::string error;
};

}  // namespace engine::platform
