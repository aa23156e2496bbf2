/*
 * Turns each message into a line with its level, appends it to the file under a local timestamp
 * and keeps the untimed line in a bounded queue in memory.
 */
#include "services/ads_log.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace services {

AdsLog::AdsLog(const std::filesystem::path& logsFolder)
    : m_File(logsFolder.empty() ? engine::platform::LineFile()
                                : engine::platform::LineFile(logsFolder / kFileName)) {}

namespace {

/// Local time to the millisecond, as the engine log's file writes it, so the two logs line up.
std::string Timestamp() {
    // One clock reading feeds both the seconds and the milliseconds; two readings could straddle a
    // second and disagree.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 127 and 0 print as 2027-01.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                       millis);
}

}  // namespace

void AdsLog::Write(std::string_view level, std::string_view text) {
    std::string line = fmt::format("[{}] {}", level, text);
    m_File.Append(fmt::format("[{}] {}", Timestamp(), line));
    m_Lines.push_back(std::move(line));
    // Each call adds one line, so dropping one is enough: the 257th pushes out the first.
    if (m_Lines.size() > kKeptLines) m_Lines.pop_front();
}

}  // namespace services
