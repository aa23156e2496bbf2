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
};

/// The files one build reads, each read and parsed once however often it is used; parse errors
/// are reported as the file is first parsed.
class SourceFiles {
public:
    SourceFiles(const DataFileReader& readFile, BuildErrors& errors)
        : m_ReadFile(readFile), m_Errors(errors) {}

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
    std::map<std::string, std::unique_ptr<SourceFile>> m_Files;
    std::map<std::string, std::string> m_Problems;
};

/// "Hoop" for "prefabs/Hoop.prefab.json".
std::string PrefabNameOf(const std::string& file);

}  // namespace engine::scenefile
