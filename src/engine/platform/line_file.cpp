#include "engine/platform/line_file.h"

#include <cerrno>
#include <cstring>

#include "engine/log/log.h"

namespace engine::platform {

LineFile::LineFile(const std::filesystem::path& path, std::size_t maxBytes)
    : m_Path(path), m_MaxBytes(maxBytes) {
    if (path.empty()) {
        Log::Error("cannot open a log file: no folder for it");
        return;
    }
    // The number goes before the extension, as the engine log's rotated files have it, so the
    // earlier file still opens as what it is.
    m_EarlierPath = path.parent_path() / (path.stem().string() + ".1" + path.extension().string());
    Open();
    if (m_File != nullptr && m_MaxBytes > 0 && m_Size >= m_MaxBytes) StartAnew();
}

void LineFile::Open() {
    m_File.reset(std::fopen(m_Path.c_str(), "ab"));
    if (m_File == nullptr) {
        Log::Error("cannot open {} for writing: {}", m_Path.string(), std::strerror(errno));
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_Path, ec);
    m_Size = ec ? 0 : static_cast<std::size_t>(size);
}

void LineFile::StartAnew() {
    m_File.reset();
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
    if (!ok && !m_Failed) {
        Log::Error("cannot write to {}: {}", m_Path.string(), std::strerror(errno));
    }
    m_Failed = !ok;
    if (ok) m_Size += line.size() + 1;
    if (m_MaxBytes > 0 && m_Size >= m_MaxBytes) StartAnew();
    return ok;
}

}  // namespace engine::platform
