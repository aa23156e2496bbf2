/*
 * Collects the mistakes of one build in a list the caller owns, each distinct error once, and puts
 * that build's share in reading order at the end. Object paths are spelled out when an error is
 * reported, by walking up the parents.
 */
#include "engine/scenefile/build_errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <tuple>

namespace engine::scenefile {

void BuildErrors::Add(const std::string& file, int line, const std::string& path, std::string field,
                      std::string message, int column) {
    SceneError e{file, line, path, std::move(field), std::move(message), column};
    // A broken prefab used ten times is one mistake, reported once.
    if (!m_Seen.insert(e.ToString()).second) return;
    m_Out.push_back(std::move(e));
    ++m_Count;
}

std::string SitePath::Text() const {
    // An empty parent text adds no slash: "" then "Canvas" gives "Canvas", and "Play" below that
    // gives "Canvas/Play".
    if (!m_Parent) return std::string(m_Name);
    std::string path = m_Parent->Text();
    if (!path.empty()) path += '/';
    path += m_Name;
    return path;
}

void ObjectSite::TypeError(const JsonValue& v, std::string field, std::string_view expected) const {
    Error(v, std::move(field), fmt::format("expected {}, got {}", expected, v.KindName()));
}

void BuildErrors::SortByPlace() {
    std::vector<std::string> files;
    // Starts at m_First, so entries the list already held stay where they are.
    for (std::size_t i = m_First; i < m_Out.size(); ++i)
        if (std::find(files.begin(), files.end(), m_Out[i].file) == files.end())
            files.push_back(m_Out[i].file);
    auto key = [&](const SceneError& e) {
        const auto file = std::find(files.begin(), files.end(), e.file) - files.begin();
        // An error without a line sorts as the largest int, behind the file's numbered ones.
        const int line = e.line > 0 ? e.line : std::numeric_limits<int>::max();
        return std::tuple(file, line, e.column);
    };
    std::stable_sort(m_Out.begin() + static_cast<std::ptrdiff_t>(m_First), m_Out.end(),
                     [&](const SceneError& a, const SceneError& b) { return key(a) < key(b); });
}

bool BuildErrors::HasErrorsIn(const std::string& file) const {
    for (const SceneError& e : m_Out)
        if (e.file == file) return true;
    return false;
}

}  // namespace engine::scenefile
