#include "core/settings_store.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/regular_file.h"
#include "engine/log/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/file_ops.h"
#include "engine/platform/replace_file.h"
#include "engine/platform/write_permit.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kMaxSettingsBytes = SettingsStore::kMaxFileBytes;
/// The file's own values go two levels deep (the stars table); far deeper nesting is damage,
/// and every level of it would cost a stack frame wherever the value is walked.
constexpr int kMaxSettingsDepth = 32;

// Values are kept as the very text they were read as: a value the game does not know is written
// back byte for byte, whatever its numbers (beyond 64 bits, say) would turn into through a
// parsed value.
using Member = SettingsStore::Member;
using Members = std::vector<Member>;

// Broken and Unreadable are kept apart because they end differently: Update moves a Broken file
// aside and starts from an empty object, but refuses to write over an Unreadable one.
enum class FileState { Missing, Object, Broken, Unreadable };

struct ReadFile {
    FileState state = FileState::Missing;
    Members members;
    std::string problem;
};

/// Checks what parsing alone lets through: nesting past kMaxSettingsDepth and a key given twice
/// in one object (which a parse would quietly settle by taking one of them). Stops at the first.
class Checker final : public nlohmann::json_sax<json> {
public:
    std::string problem;
    bool rootIsObject = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        if (m_Depth == 0) rootIsObject = true;
        m_Keys.emplace_back();
        return Enter();
    }
    bool key(string_t& name) override {
        if (m_Keys.back().insert(name).second) return true;
        problem = fmt::format("key \"{}\" appears twice in one object", name);
        return false;
    }
    bool end_object() override {
        m_Keys.pop_back();
        --m_Depth;
        return true;
    }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override {
        --m_Depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        problem = "it is not valid JSON";
        return false;
    }

private:
    bool Enter() {
        if (++m_Depth <= kMaxSettingsDepth) return true;
        problem = fmt::format("it is nested deeper than {} levels", kMaxSettingsDepth);
        return false;
    }

    int m_Depth = 0;
    std::vector<std::set<std::string>> m_Keys;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The members of `text`, a JSON object already checked to be well-formed, in file order.
Members MembersOf(std::string_view text) {
    Members members;
    std::size_t i = text.find('{') + 1;
    const auto skipSpace = [&] {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
    };
    const auto skipString = [&] {
        for (++i; text[i] != '"'; ++i)
            if (text[i] == '\\') ++i;
        ++i;
    };
    for (;;) {
        skipSpace();
        if (text[i] == '}') break;
        const std::size_t keyStart = i;
        skipString();
        Member member;
        member.key = json::parse(text.substr(keyStart, i - keyStart)).get<std::string>();
        skipSpace();
        ++i;  // the colon
        skipSpace();
        const std::size_t valueStart = i;
        for (int depth = 0;;) {
            const char c = text[i];
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
            ++i;
        }
        std::size_t valueEnd = i;
        while (IsSpace(text[valueEnd - 1]))
            --valueEnd;
        member.raw = text.substr(valueStart, valueEnd - valueStart);
        members.push_back(std::move(member));
        if (text[i] == ',') ++i;
    }
    return members;
}

Member* Find(Members& members, std::string_view key) {
    for (Member& m : members)
        if (m.key == key) return &m;
    return nullptr;
}
const Member* Find(const Members& members, std::string_view key) {
    return Find(const_cast<Members&>(members), key);
}

void Set(Members& members, std::string_view key, std::string raw) {
    if (Member* m = Find(members, key)) {
        m->raw = std::move(raw);
        return;
    }
    members.push_back({std::string(key), std::move(raw)});
}

/// The file's text: one member a line, each value as it was read or set.
std::string WriteObject(const Members& members) {
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        out += json(members[i].key).dump();
        out += ": ";
        out += members[i].raw;
    }
    out += members.empty() ? "}\n" : "\n}\n";
    return out;
}

/// A nested table on one line: {"1": 3, "12": 1}.
std::string WriteInline(const Members& members) {
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ", ";
        out += json(members[i].key).dump() + ": " + members[i].raw;
    }
    return out + "}";
}

/// A value's text cut to a length a log line can hold.
std::string Shown(std::string_view raw) {
    constexpr std::size_t kShown = 40;
    return raw.size() <= kShown ? std::string(raw) : std::string(raw.substr(0, kShown)) + "...";
}

/// The level a key of the stars table names: its number written plainly ("3", not "03"), 1 up.
std::optional<std::int32_t> LevelOf(std::string_view key) {
    std::int32_t level = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
    if (ec != std::errc() || end != key.data() + key.size() || level < 1 ||
        std::to_string(level) != key)
        return std::nullopt;
    return level;
}

/// The stars a value of the stars table holds, when it is a whole number from 1 to 3.
std::optional<int> StarsOf(std::string_view raw) {
    const json value = json::parse(raw, nullptr, false);
    // Unsigned first: a count past the signed range must not wrap into range.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() >= 1 && value.get<std::uint64_t>() <= 3
                   ? std::optional<int>(static_cast<int>(value.get<std::uint64_t>()))
                   : std::nullopt;
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= 1 && value.get<std::int64_t>() <= 3
                   ? std::optional<int>(static_cast<int>(value.get<std::int64_t>()))
                   : std::nullopt;
    return std::nullopt;
}

bool IsTable(std::string_view raw) {
    return !raw.empty() && raw.front() == '{';
}

ReadFile Read(const fs::path& path) {
    ReadFile read;
    engine::RegularFileRead file =
        engine::ReadRegularFile(path, kMaxSettingsBytes, engine::LinkPolicy::Refuse);
    using Status = engine::RegularFileRead::Status;
    switch (file.status) {
        case Status::Missing:
            return read;
        case Status::NotRegular:
            read.state = FileState::Unreadable;
            read.problem = "it " + file.problem + ", not a regular file";
            return read;
        case Status::TooLarge:
        case Status::Failed:
            read.state = FileState::Unreadable;
            read.problem = "it " + file.problem;
            return read;
        case Status::Read:
            break;
    }
    Checker checker;
    if (!json::sax_parse(file.bytes, &checker)) {
        read.state = FileState::Broken;
        read.problem = checker.problem.empty() ? "it is not valid JSON" : checker.problem;
    } else if (!checker.rootIsObject) {
        read.state = FileState::Broken;
        read.problem = "it is not a JSON object";
    } else {
        read.state = FileState::Object;
        read.members = MembersOf(file.bytes);
    }
    return read;
}

/// A name beside `path` that nothing has yet: .bad, then .bad.2, .bad.3, ...
fs::path FreeBadName(const fs::path& path) {
    std::error_code ec;
    fs::path candidate = path.string() + ".bad";
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)) && n < 1000; ++n)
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

SettingsLoad SettingsStore::Load() const {
    // A switch flipped a moment ago must be what is read.
    if (m_Writer) m_Writer->Flush();
    // Left by a kill between a write's start and its rename; the writer has just finished, and
    // a run that holds the folder is the only one writing there.
    if (m_Writer && m_Permit && m_Permit->MayWrite(m_Path))
        engine::platform::RemoveTemporaries(engine::platform::FileOps::System(), m_Path);
    SettingsLoad load;
    const ReadFile read = Read(m_Path);
    if (read.state == FileState::Unreadable) {
        load.warning = fmt::format("{}: {}; sound and music stay on, and the file is left alone",
                                   m_Path.string(), read.problem);
        if (m_Permit) m_Permit->RefuseFile(m_Path, load.warning);
    } else if (read.state == FileState::Broken) {
        load.warning = fmt::format(
            "{}: {}; sound and music stay on, and the file is moved aside "
            "at the next change",
            m_Path.string(), read.problem);
    } else if (read.state == FileState::Object) {
        std::string problems;
        const auto problem = [&](std::string text) {
            if (!problems.empty()) problems += "; ";
            problems += text;
        };
        const auto field = [&](const char* key, bool& value) {
            const Member* member = Find(read.members, key);
            if (!member) return;
            if (member->raw == "true" || member->raw == "false") {
                value = member->raw == "true";
                return;
            }
            problem(fmt::format("field \"{}\" is {}, not true or false, so it stays on", key,
                                Shown(member->raw)));
        };
        field("sound", load.settings.sound);
        field("music", load.settings.music);
        if (const Member* stars = Find(read.members, "stars")) {
            if (!IsTable(stars->raw)) {
                problem(
                    fmt::format("field \"stars\" is {}, not a table of levels", Shown(stars->raw)));
            } else {
                for (const Member& entry : MembersOf(stars->raw)) {
                    const auto level = LevelOf(entry.key);
                    const auto count = StarsOf(entry.raw);
                    if (level && count) {
                        load.bestStars[*level] = *count;
                    } else {
                        problem(fmt::format(
                            "field \"stars\": \"{}\": {} is not 1 to 3 stars of a level", entry.key,
                            Shown(entry.raw)));
                    }
                }
            }
        }
        if (!problems.empty()) load.warning = m_Path.string() + ": " + problems;
    }
    if (!load.warning.empty()) engine::Log::Warning("settings: {}", load.warning);
    return load;
}

bool SettingsStore::Save(const PlayerSettings& settings, std::string& error) const {
    return Update(
        [&](Members& out) {
            Set(out, "sound", settings.sound ? "true" : "false");
            Set(out, "music", settings.music ? "true" : "false");
            return true;
        },
        error);
}

bool SettingsStore::RecordStars(std::int32_t level, int stars, std::string& error) const {
    if (stars < 1 || stars > 3 || level < 1) {
        error = fmt::format("{} stars on level {} is no result", stars, level);
        return false;
    }
    return Update(
        [&](Members& out) {
            const Member* table = Find(out, "stars");
            // A value that is not a table of results holds nothing to keep.
            Members all = table && IsTable(table->raw) ? MembersOf(table->raw) : Members{};
            const std::string key = std::to_string(level);
            if (const Member* best = Find(all, key)) {
                // One that is no result (it was warned of at load) gives way to a real one.
                if (const auto held = StarsOf(best->raw); held && *held >= stars) {
                    error = fmt::format("level {} already has {} stars", level, *held);
                    return false;
                }
            }
            Set(all, key, std::to_string(stars));
            Set(out, "stars", WriteInline(all));
            return true;
        },
        error);
}

bool SettingsStore::Update(const std::function<bool(Members&)>& change, std::string& error) const {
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
    Members out = current.state == FileState::Object ? std::move(current.members) : Members{};
    if (!change(out)) return false;
    const std::string text = WriteObject(out);
    // A file its own reader would refuse next time is no save: the old one stands instead.
    if (text.size() > kMaxSettingsBytes)
        return fail(
            fmt::format("{}: the new settings would be {} bytes, over the limit of {} a "
                        "settings file is read with; the old file is kept",
                        m_Path.string(), text.size(), kMaxSettingsBytes));
    if (current.state == FileState::Broken) {
        const fs::path bad = FreeBadName(m_Path);
        std::error_code ec;
        fs::rename(m_Path, bad, ec);
        if (ec)
            return fail(fmt::format("cannot move the unreadable {} aside: {}", m_Path.string(),
                                    ec.message()));
        engine::Log::Warning("settings: moved the unreadable {} to {}", m_Path.string(),
                             bad.filename().string());
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (m_Writer) {
        m_Writer->Write(m_Path, bytes);
        return true;
    }
    const auto write =
        engine::platform::ReplaceFile(engine::platform::FileOps::System(), m_Path, bytes);
    if (!write.ok) return fail(fmt::format("cannot write {}: {}", m_Path.string(), write.error));
    return true;
}

}  // namespace game
