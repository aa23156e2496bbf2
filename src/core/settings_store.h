#pragma once

#include <filesystem>
#include <string>

namespace game {

/// The player's choices that are not progress: kept apart from the save so that the save's
/// format never changes for them.
struct PlayerSettings {
    bool sound = true;
    bool music = true;
};

/// What SettingsStore::Load found.
struct SettingsLoad {
    /// The stored choices; each one missing or unreadable stays at its default (on).
    PlayerSettings settings;
    /// Empty when the file was read cleanly or is missing; otherwise what was wrong with it,
    /// naming the file and the field (also written to the engine log as a warning).
    std::string warning;
};

/// settings.json in the data folder: one JSON object, e.g. {"sound": true, "music": false}.
/// Keys it does not know are kept as they are when it writes, so later choices can live in the
/// same file. A write replaces the file in one step (a temporary file with a name of its own in
/// the same folder, fsync, rename), so a crash leaves the old file or the new one and two
/// writers never share a temporary file. Nothing is thrown.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    explicit SettingsStore(std::filesystem::path folder);

    SettingsLoad Load() const;
    /// Writes `settings` over the file, keeping its other keys. A file that is not a JSON
    /// object is moved to settings.json.bad first, so the write loses nothing. False, with
    /// `error` (also logged), when the file cannot be written; the old one then stands.
    bool Save(const PlayerSettings& settings, std::string& error) const;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
};

}  // namespace game
