/*
 * Keeps the sound and music switches and the best star count per level in one JSON file. Load
 * parses the file and turns each usable field into a value, gathering complaints about the rest
 * into one warning. Save and RecordStars both go through Update, which reads the file again, lets
 * a callback change the parsed object and writes the whole object back, so keys the callback does
 * not touch survive. When a background writer is set, Load and Update flush it before reading,
 * because an earlier write may still be waiting there.
 */
#include "core/settings_store.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/file_ops.h"
#include "engine/platform/replace_file.h"
#include "engine/platform/write_permit.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Far more than the few switches and scores the file will ever hold; a larger one is not ours.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

// Broken and Unreadable are kept apart because they end differently: Update moves a Broken file
// aside and starts from an empty object, but refuses to write over an Unreadable one.
enum class FileState { Missing, Object, Broken, Unreadable };

// The object holds file content only in the Object state and is empty otherwise; problem is set
// only for Broken and Unreadable, worded to follow the path and a colon in a message.
struct ReadFile {
    FileState state = FileState::Missing;
    json object = json::object();
    std::string problem;
};

// Sorts the file into one of the four states without logging or changing anything; the callers
// decide what each state means for them.
ReadFile Read(const fs::path& path) {
    ReadFile read;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return read;
    if (!fs::is_regular_file(status)) {
        read.state = FileState::Unreadable;
        read.problem = "it is not a regular file";
        return read;
    }
    // When the size query fails, file_size returns the largest uintmax_t, so that case is refused
    // here too instead of being read.
    if (fs::file_size(path, ec) > kMaxSettingsBytes) {
        read.state = FileState::Unreadable;
        read.problem = "it is larger than a settings file can be";
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // A failed open sets the stream's fail bit without the end-of-file bit, so it lands here and
    // is not mistaken for an empty file.
    if (!in && !in.eof()) {
        read.state = FileState::Unreadable;
        read.problem = "it cannot be read";
        return read;
    }
    // The false turns off exceptions, so bad text comes back as a discarded value. An empty file
    // is not valid JSON either and ends up Broken.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        read.state = FileState::Broken;
        read.problem = "it is not valid JSON";
    } else if (!parsed.is_object()) {
        read.state = FileState::Broken;
        read.problem = "it is not a JSON object";
    } else {
        read.state = FileState::Object;
        read.object = std::move(parsed);
    }
    return read;
}

/// A name beside `path` that nothing has yet: .bad, then .bad.2, .bad.3, ...
fs::path FreeBadName(const fs::path& path) {
    fs::path candidate = path.string() + ".bad";
    for (int n = 2; fs::exists(candidate) && n < 1000; ++n)
        candidate = path.string() + ".bad." + std::to_string(n);
    return candidate;
}

}  // namespace

SettingsStore::SettingsStore(fs::path folder)
    : m_Folder(std::move(folder)), m_Path(m_Folder / kFileName) {}

// Only the addresses are kept, so the writer and the permit must outlive the store.
SettingsStore::SettingsStore(fs::path folder, engine::platform::BackgroundWriter& writer,
                             engine::platform::WritePermit& permit)
    : SettingsStore(std::move(folder)) {
    m_Writer = &writer;
    m_Permit = &permit;
}

// Never moves or rewrites the file: a Broken one stays in place until an Update replaces it. A
// missing file gives the defaults without a warning.
SettingsLoad SettingsStore::Load() const {
    // A switch flipped a moment ago must be what is read.
    if (m_Writer) m_Writer->Flush();
    SettingsLoad load;
    const ReadFile read = Read(m_Path);
    if (read.state == FileState::Unreadable) {
        load.warning = fmt::format("{}: {}; sound and music stay on, and the file is left alone",
                                   m_Path.string(), read.problem);
        if (m_Permit) m_Permit->RefuseFile(m_Path, load.warning);
    } else if (read.state == FileState::Broken) {
        load.warning =
            fmt::format("{}: {}; sound and music stay on", m_Path.string(), read.problem);
    } else if (read.state == FileState::Object) {
        std::string problems;
        // An absent key is no problem and keeps the default silently; a value of another type,
        // such as 1 or "true", keeps it too but is reported.
        auto field = [&](const char* key, bool& value) {
            auto it = read.object.find(key);
            if (it == read.object.end()) return;
            if (it->is_boolean()) {
                value = it->get<bool>();
                return;
            }
            if (!problems.empty()) problems += "; ";
            problems += fmt::format("field \"{}\" is {}, not true or false, so it stays on", key,
                                    it->dump());
        };
        field("sound", load.settings.sound);
        field("music", load.settings.music);
        if (auto stars = read.object.find("stars"); stars != read.object.end()) {
            if (!stars->is_object()) {
                if (!problems.empty()) problems += "; ";
                problems +=
                    fmt::format("field \"stars\" is {}, not a table of levels", stars->dump());
            } else {
                for (const auto& [key, value] : stars->items()) {
                    int level = 0;
                    const auto [end, ec] =
                        std::from_chars(key.data(), key.data() + key.size(), level);
                    // The whole key must be a number: "12" is level 12, while "12a" stops at the
                    // a, short of the key's end, and is reported. One bad entry does not cost the
                    // others.
                    if (ec == std::errc() && end == key.data() + key.size() && level >= 1 &&
                        value.is_number_integer() && value.get<int>() >= 1 &&
                        value.get<int>() <= 3) {
                        load.bestStars[level] = value.get<int>();
                    } else {
                        if (!problems.empty()) problems += "; ";
                        problems += fmt::format(
                            "field \"stars\": \"{}\": {} is not 1 to 3 stars of a level", key,
                            value.dump());
                    }
                }
            }
        }
        if (!problems.empty()) load.warning = m_Path.string() + ": " + problems;
    }
    if (!load.warning.empty()) engine::Log::Warning("settings: {}", load.warning);
    return load;
}

// Sets just the two switches, so recorded stars stay in the file.
bool SettingsStore::Save(const PlayerSettings& settings, std::string& error) const {
    return Update(
        [&](json& out) {
            out["sound"] = settings.sound;
            out["music"] = settings.music;
            return true;
        },
        error);
}

// Keeps the best result only. False also comes back when the stored count is at least as good,
// with the reason in error and nothing written.
bool SettingsStore::RecordStars(std::int32_t level, int stars, std::string& error) const {
    if (stars < 1 || stars > 3 || level < 1) {
        error = fmt::format("{} stars on level {} is no result", stars, level);
        return false;
    }
    return Update(
        [&](json& out) {
            // Indexing creates a null entry when the key is absent, which the check below then
            // turns into an empty table.
            json& all = out["stars"];
            // A value that is not a table of results holds nothing to keep.
            if (!all.is_object()) all = json::object();
            const std::string key = std::to_string(level);
            const auto it = all.find(key);
            // With 2 stored, a result of 2 or 1 is declined and 3 replaces it. A stored value that
            // is not an integer counts as no result and is overwritten.
            if (it != all.end() && it->is_number_integer() && it->get<int>() >= stars) {
                error = fmt::format("level {} already has {} stars", level, it->get<int>());
                return false;
            }
            all[key] = stars;
            return true;
        },
        error);
}

// Read, change and write back in one go. The callback returns false to call the write off and must
// then set error itself, since nothing is logged on that path.
bool SettingsStore::Update(const std::function<bool(json&)>& change, std::string& error) const {
    if (m_Permit && !m_Permit->MayWrite(m_Path)) {
        error = "this run does not write " + m_Path.string();
        return false;
    }
    if (m_Writer) m_Writer->Flush();
    ReadFile current = Read(m_Path);
    auto fail = [&](std::string message) {
        error = std::move(message);
        engine::Log::Error("settings: {}", error);
        return false;
    };
    if (current.state == FileState::Unreadable) {
        // Whatever it holds may be the player's; this run does not write over it.
        if (m_Permit) m_Permit->RefuseFile(m_Path, m_Path.string() + ": " + current.problem);
        return fail(
            fmt::format("{}: {}; the settings are not saved", m_Path.string(), current.problem));
    }
    json out = current.state == FileState::Object ? std::move(current.object) : json::object();
    // Runs before a Broken file is moved, so a declined change leaves the disk untouched.
    if (!change(out)) return false;
    if (current.state == FileState::Broken) {
        const fs::path bad = FreeBadName(m_Path);
        std::error_code ec;
        // Must come before the write, which would otherwise replace the broken content; if the
        // rename fails, nothing is written.
        fs::rename(m_Path, bad, ec);
        if (ec)
            return fail(fmt::format("cannot move the unreadable {} aside: {}", m_Path.string(),
                                    ec.message()));
        engine::Log::Warning("settings: moved the unreadable {} to {}", m_Path.string(),
                             bad.filename().string());
    }
    const std::string text = out.dump(2) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (m_Writer) {
        m_Writer->Write(m_Path, bytes);
        // True here means handed to the writer; a later failure on disk does not reach error.
        return true;
    }
    const auto write =
        engine::platform::ReplaceFile(engine::platform::FileOps::System(), m_Path, bytes);
    if (!write.ok) return fail(fmt::format("cannot write {}: {}", m_Path.string(), write.error));
    return true;
}

}  // namespace game
