#include "engine/platform/line_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/regular_file.h"
#include "engine/log/log.h"

namespace engine::platform {

LineFile::LineFile(const std::filesystem::path& path, std::size_t maxBytes)
    : m_Path(path), m_MaxBytes(maxBytes) {
    if (path.empty()) {
        Log::Error("cannot open a log file: no folder for it");
        return;
    }
    // The number goes before the extension, as the engine log's earlier files have it, so the
    // earlier file still opens as what it is.
    m_EarlierPath = path.parent_path() / (path.stem().string() + ".1" + path.extension().string());
    Open();
    if (m_File != nullptr && m_MaxBytes > 0 && m_Size >= m_MaxBytes) StartAnew();
}

LineFile::~LineFile() {
    if (m_Failures > 1)
        Log::Error("{} lines could not be written to {} in this run", m_Failures, m_Path.string());
}

void LineFile::Open() {
    std::string error;
    m_File.reset(OpenForAppend(m_Path, error));
    if (m_File == nullptr) {
        Log::Error("cannot open {} for writing: {}", m_Path.string(), error);
        return;
    }
    // The size of what was opened, not of whatever the name leads to now.
    struct stat opened {};
    m_Size = ::fstat(::fileno(m_File.get()), &opened) == 0
                 ? static_cast<std::size_t>(opened.st_size)
                 : 0;
}

void LineFile::StartAnew() {
    m_File.reset();
    // A rename moves a link itself, never what it points to, so this stays in the folder.
    std::error_code ec;
    std::filesystem::rename(m_Path, m_EarlierPath, ec);
    if (ec) {
        Log::Warning("cannot move the full {} aside to {}: {}; it goes on growing", m_Path.string(),
                     m_EarlierPath.string(), ec.message());
        m_MaxBytes = 0;
    }
    Open();
}

bool LineFile::Append(std::string_view line) {
    if (m_File == nullptr) return false;
    const bool ok = std::fwrite(line.data(), 1, line.size(), m_File.get()) == line.size() &&
                    std::fputc('\n', m_File.get()) != EOF && std::fflush(m_File.get()) == 0;
    // Once per file and run: a full disk fails every line the same way.
    if (!ok && m_Failures++ == 0) {
        Log::Error("cannot write to {}: {} (later failures are counted, not logged)",
                   m_Path.string(), std::strerror(errno));
    }
    if (ok) m_Size += line.size() + 1;
    if (m_MaxBytes > 0 && m_Size >= m_MaxBytes) StartAnew();
    return ok;
}

}  // namespace engine::platform
