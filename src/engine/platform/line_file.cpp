/*
 * Appends text lines to one file through a C stream. When opening fails the stream stays null, and
 * Append then returns false without touching m_Failures, so the total the destructor reports
 * covers failed writes alone.
 */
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

LineFile::~LineFile() {
    // Append already logged the first failure with its reason, so a count of 1 adds nothing here;
    // 5 failures log "5 lines".
    if (m_Failures > 1)
        Log::Error("{} lines could not be written to {} in this run", m_Failures, m_Path.string());
}

bool LineFile::Append(std::string_view line) {
    if (m_File == nullptr) return false;
    // The steps short-circuit: a short write skips the newline and the flush.
    const bool ok = std::fwrite(line.data(), 1, line.size(), m_File.get()) == line.size() &&
                    std::fputc('\n', m_File.get()) != EOF && std::fflush(m_File.get()) == 0;
    // Once per file and run: a full disk fails every line the same way.
    if (!ok && m_Failures++ == 0) {
        Log::Error("cannot write to {}: {} (later failures are counted, not logged)",
                   m_Path.string(), std::strerror(errno));
    }
    return ok;
}

}  // namespace engine::platform
