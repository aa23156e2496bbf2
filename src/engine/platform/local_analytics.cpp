/*
 * Records analytics calls as JSON lines in local files, app events in one and progression in
 * another. Each call builds an ordered object, so "type" stays the first key, turns it into text
 * with Dump and hands it to a LineFile. The result of Append is not passed on, so callers never
 * learn of a failed write.
 */
#include "engine/platform/local_analytics.h"

#include <nlohmann/json.hpp>

namespace engine::platform {
namespace {

// An empty folder must stay an empty path, which LineFile refuses with an error; joining it with
// the name would give a file in the working directory.
std::filesystem::path InFolder(const std::filesystem::path& folder, const char* name) {
    return folder.empty() ? std::filesystem::path() : folder / name;
}

// Level names come from the game and are plain ASCII, but a stray byte must not throw out of
// an analytics call: invalid UTF-8 is replaced, not rejected.
std::string Dump(const nlohmann::ordered_json& line) {
    // Indent -1 keeps the object on one line, and newlines inside strings are escaped, so each
    // call is exactly one line of the file.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "?";
}

LocalAppEvents::LocalAppEvents(const std::filesystem::path& folder)
    : m_File(InFolder(folder, "app-events.jsonl")) {}

// The line is written once, but every call runs its own callback, before returning.
void LocalAppEvents::Initialize(std::function<void()> onInitialized) {
    if (!m_Initialized) {
        m_Initialized = true;
        m_File.Append(Dump(nlohmann::ordered_json{{"type", "initialize"}}));
    }
    if (onInitialized) onInitialized();
}

void LocalAppEvents::ActivateApp() {
    m_File.Append(Dump(nlohmann::ordered_json{{"type", "activate_app"}}));
}

void LocalAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                 const Parameters& parameters) {
    nlohmann::ordered_json line = {{"type", "event"}, {"name", name}};
    // The key is left out when there is no value, which keeps "none" apart from a real 0.
    if (valueToSum) line["value_to_sum"] = *valueToSum;
    line["parameters"] = parameters;
    m_File.Append(Dump(line));
}

LocalGameAnalytics::LocalGameAnalytics(const std::filesystem::path& folder)
    : m_File(InFolder(folder, "progression.jsonl")) {}

void LocalGameAnalytics::Initialize() {
    m_File.Append(Dump(nlohmann::ordered_json{{"type", "initialize"}}));
}

void LocalGameAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02,
                                          std::optional<int> score) {
    nlohmann::ordered_json line = {{"type", "progression"},
                                   {"status", ToString(status)},
                                   {"progression01", progression01},
                                   {"progression02", progression02}};
    if (score) line["score"] = *score;
    m_File.Append(Dump(line));
}

}  // namespace engine::platform
