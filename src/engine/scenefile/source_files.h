#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/json_value.h"
#include "engine/scenefile/scene_builder.h"

namespace engine::scenefile {

/// One scene or prefab file of a build, parsed.
struct SourceFile {
    std::string name;
    JsonValue root;
    /// False when it did not parse (its errors are reported); nothing is built from it.
    bool usable = false;
    /// What was parsed, to tell whether a later read of the file may use this parse.
    std::string text;
};

/// Parses kept from one build to the next (a level's prefabs, read again by every level): a
/// file whose text is the same as when it was parsed is not parsed again. Only files that
/// parsed cleanly are kept, so a broken file reports its errors in every build.
class ParsedFiles {
public:
    /// The parse of `text` as file `name`, and whether it was kept from an earlier build.
    std::shared_ptr<const SourceFile> Find(const std::string& name, std::string_view text) const;
    void Keep(std::shared_ptr<const SourceFile> file);
    std::size_t Count() const { return m_Files.size(); }

private:
    std::map<std::string, std::shared_ptr<const SourceFile>, std::less<>> m_Files;
};

/// The files one build reads, each read and parsed once however often it is used (and, given
/// kept parses, not at all when its text is unchanged); parse errors are reported as the file is
/// first parsed.
class SourceFiles {
public:
    SourceFiles(const DataFileReader& readFile, BuildErrors& errors, ParsedFiles* kept)
        : m_ReadFile(readFile), m_Errors(errors), m_Kept(kept) {}

    /// The file `name` ("prefabs/Hoop.prefab.json"); null when it cannot be read.
    const SourceFile* Open(const std::string& name);
    /// Why `name` could not be opened, to follow its name ("is a FIFO"); empty when it is simply
    /// missing, or was opened.
    std::string Problem(const std::string& name) const;
    /// `text` parsed as the file `name`, which is then not read from the data folder.
    const SourceFile* Parse(const std::string& name, std::string_view text);

private:
    const DataFileReader& m_ReadFile;
    BuildErrors& m_Errors;
    ParsedFiles* m_Kept;
    std::map<std::string, std::shared_ptr<const SourceFile>> m_Files;
    std::map<std::string, std::string> m_Problems;
};

/// "Hoop" for "prefabs/Hoop.prefab.json".
std::string PrefabNameOf(const std::string& file);

}  // namespace engine::scenefile
