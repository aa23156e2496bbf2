#include "engine/platform/line_file.h"

#include <cerrno>
#include <cstring>

#include "engine/core/regular_file.h"
#include "engine/log/log.h"

namespace engine::platform {

LineFile::LineFile(const std::filesystem::path& path) : m_Path(path) {
    if (path.empty()) {
        Log::Error("cannot open a log file: no folder for it");
        return;
    }
    std::string error;
    m_File.reset(OpenForAppend(path, error));
    if (m_File == nullptr) Log::Error("cannot open {} for writing: {}", path.string(), error);
}

bool LineFile::Append(std::string_view line) {
    if (m_File == nullptr) return false;
    const bool ok = std::fwrite(line.data(), 1, line.size(), m_File.get()) == line.size() &&
                    std::fputc('\n', m_File.get()) != EOF && std::fflush(m_File.get()) == 0;
    if (!ok && !m_Failed) {
        Log::Error("cannot write to {}: {}", m_Path.string(), std::strerror(errno));
    }
    m_Failed = !ok;
    return ok;
}

}  // namespace engine::platform
