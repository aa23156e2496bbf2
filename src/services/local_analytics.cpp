#include "services/local_analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace services {
namespace {

// No folder is a service that writes nothing, said by whoever chose none.
engine::platform::LineFile InFolder(const std::filesystem::path& folder, const char* name) {
    return folder.empty() ? engine::platform::LineFile() : engine::platform::LineFile(folder / name);
}

// Room for the longest line the game logs, so the buffer never grows during play.
constexpr std::size_t kLineRoom = 256;

// Writes one JSON object into a buffer kept from line to line: the same text nlohmann's compact
// dump gives, without building a document (which allocates for every key and value).
class JsonLine {
public:
    explicit JsonLine(std::string& out) : m_Out(out) {
        m_Out.clear();
        m_Out += '{';
    }

    JsonLine& String(std::string_view key, std::string_view value) {
        Key(key);
        Quoted(value);
        return *this;
    }
    JsonLine& Number(std::string_view key, int value) {
        Key(key);
        fmt::format_to(std::back_inserter(m_Out), "{}", value);
        return *this;
    }
    JsonLine& Number(std::string_view key, double value) {
        Key(key);
        // nlohmann's own number format ("1.0", "null" for infinity); no event of the game sends
        // a number to sum, so the allocation here is never paid in play.
        m_Out += nlohmann::ordered_json(value).dump();
        return *this;
    }
    JsonLine& Object(std::string_view key, AppEventsService::Parameters members) {
        Key(key);
        m_Out += '{';
        bool first = true;
        for (const AppEventsService::Parameter& member : members) {
            if (!first) m_Out += ',';
            first = false;
            Quoted(member.key);
            m_Out += ':';
            Quoted(member.value);
        }
        m_Out += '}';
        return *this;
    }
    std::string_view Close() {
        m_Out += '}';
        return m_Out;
    }

private:
    void Key(std::string_view key) {
        if (m_Out.size() > 1) m_Out += ',';
        Quoted(key);
        m_Out += ':';
    }

    void Quoted(std::string_view text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
        });
        if (!plain) {
            // Control characters and bytes past ASCII: nlohmann's escaping, whose stray bytes of
            // invalid UTF-8 become U+FFFD instead of an exception out of an analytics call.
            // Level names are plain ASCII, so play never comes here.
            m_Out += nlohmann::ordered_json(std::string(text))
                         .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            return;
        }
        m_Out += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') m_Out += '\\';
            m_Out += c;
        }
        m_Out += '"';
    }

    std::string& m_Out;
};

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
    : m_File(InFolder(folder, "app-events.jsonl")) {
    m_Line.reserve(kLineRoom);
}

void LocalAppEvents::Initialize(std::function<void()> onInitialized) {
    if (!m_Initialized) {
        m_Initialized = true;
        m_File.Append(JsonLine(m_Line).String("type", "initialize").Close());
    }
    if (onInitialized) onInitialized();
}

void LocalAppEvents::ActivateApp() {
    m_File.Append(JsonLine(m_Line).String("type", "activate_app").Close());
}

void LocalAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                 Parameters parameters) {
    JsonLine line(m_Line);
    line.String("type", "event").String("name", name);
    if (valueToSum) line.Number("value_to_sum", *valueToSum);
    m_File.Append(line.Object("parameters", parameters).Close());
}

LocalGameAnalytics::LocalGameAnalytics(const std::filesystem::path& folder)
    : m_File(InFolder(folder, "progression.jsonl")) {
    m_Line.reserve(kLineRoom);
}

void LocalGameAnalytics::Initialize() {
    m_File.Append(JsonLine(m_Line).String("type", "initialize").Close());
}

void LocalGameAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02,
                                          std::optional<int> score) {
    JsonLine line(m_Line);
    line.String("type", "progression")
        .String("status", ToString(status))
        .String("progression01", progression01)
        .String("progression02", progression02);
    if (score) line.Number("score", *score);
    m_File.Append(line.Close());
}

}  // namespace services
