#include "engine/platform/write_permit.h"

#include <algorithm>

namespace engine::platform {

void WritePermit::RefuseFolder(FolderRefusal why, std::string detail) {
    // The first reason stands: a folder held by another game may be unusable too, and the
    // player needs to hear of only one.
    if (m_Folder != FolderRefusal::None || why == FolderRefusal::None) return;
    m_Folder = why;
    m_Detail = std::move(detail);
}

void WritePermit::RefuseFile(const std::filesystem::path& file, std::string detail) {
    if (std::find(m_RefusedFiles.begin(), m_RefusedFiles.end(), file) != m_RefusedFiles.end())
        return;
    m_RefusedFiles.push_back(file);
    if (m_Detail.empty()) m_Detail = std::move(detail);
}

bool WritePermit::MayWrite(const std::filesystem::path& file) const {
    return FolderWritable() &&
           std::find(m_RefusedFiles.begin(), m_RefusedFiles.end(), file) == m_RefusedFiles.end();
}

}  // namespace engine::platform
