/*
 * Turns file names into parsed trees for one build. Open answers from m_Files when it can;
 * otherwise it reads the text and hands it to Parse, which tries the parses kept from earlier
 * builds before running ReadJson. m_Files and ParsedFiles share ownership of a SourceFile, so a
 * returned pointer lasts while either still holds it.
 */
#include "engine/scenefile/source_files.h"

#include "engine/scenefile/json_reader.h"
#include "engine/scenefile/text_file.h"

namespace engine::scenefile {

std::shared_ptr<const SourceFile> ParsedFiles::Find(const std::string& name,
                                                    std::string_view text) const {
    const auto it = m_Files.find(name);
    // The name alone is not enough: changed text gives null, and a clean new parse then replaces
    // the old entry through Keep.
    return it != m_Files.end() && it->second->text == text ? it->second : nullptr;
}

void ParsedFiles::Keep(std::shared_ptr<const SourceFile> file) {
    m_Files[file->name] = std::move(file);
}

const SourceFile* SourceFiles::Parse(const std::string& name, std::string_view text) {
    std::shared_ptr<const SourceFile> kept = m_Kept ? m_Kept->Find(name, text) : nullptr;
    if (!kept) {
        auto file = std::make_shared<SourceFile>();
        file->name = name;
        const auto problems = ReadJson(text, file->root);
        for (const auto& p : problems)
            m_Errors.Add(name, p.line, "", "", p.message, p.column);
        file->usable = problems.empty();
        // The text is copied only for a file being kept, since only Find compares it.
        if (m_Kept && file->usable) {
            file->text = text;
            m_Kept->Keep(file);
        }
        kept = std::move(file);
    }
    // Taken before the move below, which leaves `kept` null.
    const SourceFile* raw = kept.get();
    m_Files[name] = std::move(kept);
    return raw;
}

const SourceFile* SourceFiles::Open(const std::string& name) {
    if (auto it = m_Files.find(name); it != m_Files.end()) return it->second.get();
    std::string text;
    if (!m_ReadFile(name, text)) {
        // The null entry makes a later Open return null without reading again.
        m_Files[name] = nullptr;
        if (!IsMissing(text)) m_Problems[name] = std::move(text);
        return nullptr;
    }
    return Parse(name, text);
}

std::string SourceFiles::Problem(const std::string& name) const {
    const auto it = m_Problems.find(name);
    return it == m_Problems.end() ? std::string() : it->second;
}

std::string PrefabNameOf(const std::string& file) {
    std::string name = file;
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (const auto dot = name.find(".prefab.json"); dot != std::string::npos)
        name = name.substr(0, dot);
    return name;
}

}  // namespace engine::scenefile
