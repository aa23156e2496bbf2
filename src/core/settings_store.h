#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::platform {
class BackgroundWriter;
class WritePermit;
}  // namespace engine::platform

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
    /// The most stars won on each level so far, by level number ("stars": {"3": 2}).
    std::map<std::int32_t, int> bestStars;
    /// Empty when the file was read cleanly or is missing; otherwise what was wrong with it,
    /// naming the file and the field (also written to the engine log as a warning).
    std::string warning;
};

/// settings.json in the data folder: one JSON object, e.g. {"sound": true, "music": false}.
/// Keys it does not know are kept when it writes, each value byte for byte as it was read, so
/// later choices can live in the same file. A file nested deeper than 32 levels, or with a key
/// given twice in one object, is broken like one that is not JSON; a stored star count that is
/// not 1 to 3 is skipped with a warning. It never writes a file larger than the 1 MiB it reads:
/// such a change is refused and the old file stands. A write replaces the file whole
/// (engine::platform::ReplaceFile: a temporary file of its own name, fsync, rename), so a crash
/// leaves the old file or the new one and two writers never share a temporary file.
///
/// Like the save, it writes only what the run's permit allows: a folder another game holds or
/// that cannot be written takes nothing, and a file that exists but cannot be read is refused
/// in the permit and left alone. A file that is read but is not a JSON object is moved aside
/// (settings.json.bad, .bad.2, ...) by the first write, so the write loses nothing. The file is
/// never read or written through a link. The run's store removes the temporary files a kill left
/// beside it at each load. Nothing is thrown.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    /// The largest file read, and so the largest written: far more than the few switches and
    /// scores it will ever hold; a larger one is not ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    /// A store of its own, for tools and tests: writes at once on the calling thread, every
    /// write in `folder` allowed.
    explicit SettingsStore(std::filesystem::path folder);
    /// The run's store: writes go to `writer` and `permit` decides what may be written; both
    /// must outlive the store.
    SettingsStore(std::filesystem::path folder, engine::platform::BackgroundWriter& writer,
                  engine::platform::WritePermit& permit);

    SettingsLoad Load() const;
    /// Writes `settings` over the file, keeping its other keys. False, with `error` (logged
    /// unless the permit refused it, which was said once already), when it is not written; the
    /// old file then stands.
    bool Save(const PlayerSettings& settings, std::string& error) const;
    /// Keeps `stars` for `level` when it beats the best stored (1 to 3; anything else is
    /// refused), leaving every other key as it is. False, with `error`, when nothing was
    /// written: no better result, or the write could not happen.
    bool RecordStars(std::int32_t level, int stars, std::string& error) const;

    const std::filesystem::path& Path() const { return m_Path; }

    /// One member of the file's object, its value as the text it was read as.
    struct Member {
        std::string key;
        std::string raw;
    };

private:
    /// Reads the file, lets `change` edit its members, and writes it back as Save describes.
    /// `change` returns false to write nothing.
    bool Update(const std::function<bool(std::vector<Member>&)>& change, std::string& error) const;

    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
    engine::platform::BackgroundWriter* m_Writer = nullptr;
    engine::platform::WritePermit* m_Permit = nullptr;
};

}  // namespace game
