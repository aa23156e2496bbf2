#include "services/ads_log.h"

#include <fmt/format.h>

namespace services {

AdsLog::AdsLog(const std::filesystem::path& logsFolder)
    : m_File(logsFolder.empty() ? engine::platform::LineFile()
                                : engine::platform::LineFile(logsFolder / kFileName)) {}

void AdsLog::Write(std::string_view level, std::string_view text) {
    std::string line = fmt::format("[{}] {}", level, text);
    m_File.Append(line);
    m_Lines.push_back(std::move(line));
    if (m_Lines.size() > kKeptLines) m_Lines.pop_front();
}

}  // namespace services
