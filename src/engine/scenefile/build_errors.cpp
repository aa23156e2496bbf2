#include "engine/scenefile/build_errors.h"

#include <fmt/format.h>

namespace engine::scenefile {

void BuildErrors::Add(const std::string& file, int line, const std::string& path, std::string field,
                      std::string message) {
    SceneError e{file, line, path, std::move(field), std::move(message)};
    // A broken prefab used ten times is one mistake, reported once.
    if (!m_Seen.insert(e.ToString()).second) return;
    m_Out.push_back(std::move(e));
    ++m_Count;
}

void ObjectSite::TypeError(const JsonValue& v, std::string field, std::string_view expected) const {
    Error(v.line, std::move(field), fmt::format("expected {}, got {}", expected, v.KindName()));
}

}  // namespace engine::scenefile
