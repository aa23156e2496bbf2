#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/line_file.h"

namespace services {

/// The ad service's own log, `logs/ads.log` in the data folder: one line per message, "[info] "
/// or "[error] " followed by the text, flushed as written; in the file each line starts with
/// its local time as the engine log's do ("[2027-01-04 09:30:00.250] [info] ..."). The latest
/// lines are also kept in memory, without the time, for tests and on-screen debugging.
class AdsLog {
public:
    /// Lines kept in memory.
    static constexpr std::size_t kKeptLines = 256;
    /// The file's name inside the logs folder.
    static constexpr const char* kFileName = "ads.log";

    /// A log kept in memory only.
    AdsLog() = default;
    /// Also appends to `logsFolder`/ads.log; an empty folder keeps it in memory only.
    explicit AdsLog(const std::filesystem::path& logsFolder);

    /// The logger's ordinary informational level.
    void Info(std::string_view text) { Write("info", text); }
    /// Its error level.
    void Error(std::string_view text) { Write("error", text); }

    /// The latest lines, oldest first, with their level prefix.
    const std::deque<std::string>& Lines() const { return m_Lines; }
    const std::filesystem::path& Path() const { return m_File.Path(); }

private:
    void Write(std::string_view level, std::string_view text);

    engine::platform::LineFile m_File;
    std::deque<std::string> m_Lines;
};

}  // namespace services
