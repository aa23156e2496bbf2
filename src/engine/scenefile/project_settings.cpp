/*
 * Turns a JSON settings text into a list of tags and a list of layers, and answers lookups against
 * them. Loading reads the file's text and hands it to the parser, which gathers names in local
 * lists and commits them only when the text added no error, so a failed parse leaves earlier
 * settings as they were. Errors are appended to a list the caller may already have filled, so
 * success is judged by whether that list grew, not by whether it is empty.
 */
#include "engine/scenefile/project_settings.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/text_file.h"

namespace engine {

namespace {

using scenefile::JsonValue;

/// A list of unique, non-empty names; every problem is reported.
void ReadNames(const JsonValue& list, const std::string& file, const char* field,
               std::vector<std::string>& out, std::vector<SceneError>& errors) {
    if (!list.IsArray()) {
        errors.push_back({file, list.line, "", field,
                          fmt::format("expected a list of names, got {}", list.KindName()),
                          list.column});
        return;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const JsonValue& item = list.items[i];
        const std::string where = fmt::format("{}[{}]", field, i);
        // A refused entry is left out but the loop goes on, so one pass reports all the bad
        // entries, each under its own position, such as `layers[2]`.
        if (!item.IsString() || item.text.empty()) {
            errors.push_back(
                {file, item.line, "", where, "expected a non-empty name", item.column});
            continue;
        }
        // Compares with the names accepted so far: in ["A", "B", "A"] the error lands on entry 2
        // and the first "A" stays.
        if (std::find(out.begin(), out.end(), item.text) != out.end()) {
            errors.push_back({file, item.line, "", where,
                              fmt::format("\"{}\" is listed twice", item.text), item.column});
            continue;
        }
        out.push_back(item.text);
    }
}

}  // namespace

bool ProjectSettings::Parse(std::string_view text, const std::string& fileName,
                            std::vector<SceneError>& errors) {
    const std::size_t before = errors.size();
    JsonValue root;
    for (const auto& e : scenefile::ReadJson(text, root))
        errors.push_back({fileName, e.line, "", "", e.message, e.column});
    if (errors.size() != before) return false;
    if (!root.IsObject()) {
        errors.push_back(
            {fileName, root.line, "", "", "expected an object with tags and layers", root.column});
        return false;
    }
    std::vector<std::string> tags, layers;
    for (const auto& m : root.members) {
        if (m.key == "tags") {
            ReadNames(m.value, fileName, "tags", tags, errors);
        } else if (m.key == "layers") {
            ReadNames(m.value, fileName, "layers", layers, errors);
        } else {
            errors.push_back({fileName, m.value.line, "", m.key,
                              "unknown setting (expected tags or layers)", m.value.column});
        }
    }
    // Tags may be left out, but layers may not; an empty list of layers passes.
    if (!root.Find("layers"))
        errors.push_back(
            {fileName, root.line, "", "layers", "the list of layers is missing", root.column});
    // 32 names pass, with indexes 0 to 31, and a 33rd fails. More than 32 names can only come from
    // a "layers" member, so `Find` has something to return below.
    if (layers.size() > static_cast<std::size_t>(kMaxLayers))
        errors.push_back(
            {fileName, root.Find("layers")->line, "", "layers",
             fmt::format("{} layers named; at most {} fit a mask", layers.size(), kMaxLayers),
             root.Find("layers")->column});
    if (errors.size() != before) return false;
    m_Tags = std::move(tags);
    m_Layers = std::move(layers);
    return true;
}

bool ProjectSettings::Load(const std::filesystem::path& path, const std::string& fileName,
                           std::vector<SceneError>& errors) {
    std::string text;
    if (!scenefile::ReadTextFile(path, text)) {
        // When the read fails, `text` holds the reason instead of the contents.
        errors.push_back({fileName, 0, "", "",
                          scenefile::IsMissing(text)
                              ? "cannot read the project settings"
                              : "cannot read the project settings: the file " + text});
        return false;
    }
    return Parse(text, fileName, errors);
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
        if (m_Layers[i] == name) return static_cast<int>(i);
    return -1;
}

// The view points into `m_Layers`, so it must not be kept across a later successful parse, which
// replaces the list.
std::string_view ProjectSettings::LayerName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Layers.size()) return {};
    return m_Layers[static_cast<std::size_t>(index)];
}

// The default tag passes even when the settings don't list it.
bool ProjectSettings::HasTag(std::string_view tag) const {
    return tag == kUntagged || std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
}

}  // namespace engine
