/*
 * Builds a scene, or a prefab on its own, from data files, and maps scene and prefab names to file
 * names. Each build call makes a temporary `BuildRun` that owns the working state of that one
 * build, while the objects go into the caller's scene. The object builder records field values and
 * made components, the value stage works through the former and the checks through the latter, so
 * these steps cannot be swapped. A build succeeds only when no error was counted, and a failed one
 * may already have added objects to the scene.
 */
#include "engine/scenefile/scene_builder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/field_kinds.h"
#include "engine/scenefile/object_builder.h"
#include "engine/scenefile/object_paths.h"
#include "engine/scenefile/source_files.h"
#include "engine/scenefile/value_reader.h"

namespace engine {
namespace {

using namespace scenefile;

// Stands in for the object path in errors about a file that could not be had, where there is no
// object to name.
const std::string kWholeFile;

/// Each made component's required references and lists, and its type's own checks; for a
/// prefab checked alone (`wholeScene` false) only the checks that need nothing from a scene.
void CheckComponents(const std::vector<MadeComponent>& made, BuildErrors& errors, bool wholeScene) {
    for (const MadeComponent& m : made) {
        // The path and the entry were kept when the component was made, so errors found this late
        // still point at its place in its own file, which may be a prefab's.
        const ObjectSite site{errors, m.file->name, *m.path};
        const ComponentType& type = m.component->Type();
        if (wholeScene) CheckRequiredFields({site, *m.at}, type.fields, m.component, type.name);
        // A type without a `validate` function is skipped. One check can return several messages,
        // and each becomes an error of its own.
        if (type.validate && (wholeScene || type.validatesAlone))
            for (std::string& message : type.validate(*m.component))
                site.Error(*m.at, type.name, std::move(message));
    }
}

/// One build, in three stages: the objects of the files with their components (values kept for
/// later), then the values, references included, once every object exists, then the checks of
/// the made components.
class BuildRun {
public:
    BuildRun(const ProjectSettings& settings, const ComponentRegistry& registry,
             const DataFileReader& readFile, ParsedFiles* kept, const PrefabNameList& prefabNames,
             Scene& scene, std::vector<SceneError>& errors)
        : m_Errors(errors),
          m_Files(readFile, m_Errors, kept),
          m_Objects(settings, registry, m_Files, m_Errors, scene, prefabNames),
          m_Paths(scene),
          m_Values{settings, registry, m_Paths, m_Objects} {}

    bool RunScene(const std::string& fileName, const std::string* text, Transform* container) {
        // Given text is parsed under `fileName` in place of opening that file; prefabs it uses
        // still come through `m_Files`.
        const SourceFile* file = text ? m_Files.Parse(fileName, *text) : m_Files.Open(fileName);
        // An empty problem text is taken to mean that the file doesn't exist; otherwise the text
        // completes the sentence.
        if (!file) {
            const std::string problem = m_Files.Problem(fileName);
            m_Errors.Add(fileName, 0, kWholeFile, "",
                         problem.empty() ? "no such scene file" : "the scene file " + problem);
            return false;
        }
        // An unusable file makes no objects, but the later steps still run so that its errors are
        // sorted and counted like the rest.
        if (file->usable) m_Objects.BuildSceneFile(*file, container);
        SetFieldValues(m_Values, m_Errors);
        CheckComponents(m_Objects.Made(), m_Errors, true);
        // Must follow the value and check stages, since errors they find inside a prefab also
        // count against its uses. Sorting comes last because the stages add errors in the order
        // they find them, not in file order.
        m_Objects.ReportUsesOfBrokenPrefabs();
        m_Errors.SortByPlace();
        return m_Errors.Count() == 0;
    }

    bool RunPrefab(const std::string& fileName, Transform* container) {
        const SourceFile* file = m_Files.Open(fileName);
        if (!file) {
            const std::string problem = m_Files.Problem(fileName);
            m_Errors.Add(fileName, 0, kWholeFile, "",
                         problem.empty() ? "no such prefab file" : "the prefab file " + problem);
            return false;
        }
        if (file->usable) m_Objects.BuildPrefabFile(*file, container);
        // Required references and most checks are left to the scenes that use the prefab.
        SetFieldValues(m_Values, m_Errors);
        CheckComponents(m_Objects.Made(), m_Errors, false);
        m_Objects.ReportUsesOfBrokenPrefabs();
        m_Errors.SortByPlace();
        return m_Errors.Count() == 0;
    }

private:
    // Members are constructed in this order, and later ones are handed references to earlier ones,
    // so moving a declaration could pass on an object that isn't constructed yet.
    BuildErrors m_Errors;
    SourceFiles m_Files;
    ObjectBuilder m_Objects;
    ObjectPaths m_Paths;
    ValueSources m_Values;
};

}  // namespace

SceneBuilder::SceneBuilder(const ProjectSettings& settings, const ComponentRegistry& registry,
                           DataFileReader readFile, ParsedFiles* kept)
    : m_Settings(settings), m_Registry(registry), m_ReadFile(std::move(readFile)), m_Kept(kept) {}

bool SceneBuilder::BuildScene(const std::string& file, Scene& scene, Transform* container,
                              std::vector<SceneError>& errors) const {
    return BuildRun(m_Settings, m_Registry, m_ReadFile, m_Kept, m_PrefabNames, scene, errors)
        .RunScene(file, nullptr, container);
}

bool SceneBuilder::BuildSceneText(const std::string& file, std::string_view text, Scene& scene,
                                  Transform* container, std::vector<SceneError>& errors) const {
    // `RunScene` takes a pointer to a string, where null means to read the file, so the view needs
    // a string that lives through the whole call.
    const std::string copy(text);
    return BuildRun(m_Settings, m_Registry, m_ReadFile, m_Kept, m_PrefabNames, scene, errors)
        .RunScene(file, &copy, container);
}

bool SceneBuilder::CheckPrefab(const std::string& file, Scene& scene, Transform* container,
                               std::vector<SceneError>& errors) const {
    return BuildRun(m_Settings, m_Registry, m_ReadFile, m_Kept, m_PrefabNames, scene, errors)
        .RunPrefab(file, container);
}

PrefabNameList SceneBuilder::PrefabsIn(std::filesystem::path root) {
    // The function owns its copy of `root`, so it can outlive the caller's path. It lists the
    // folder afresh on each call.
    return [root = std::move(root)] {
        constexpr std::string_view kSuffix = ".prefab.json";
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code given, a folder that is missing or can't be opened yields an empty
        // list instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(root / "prefabs", ec)) {
            const std::string file = entry.path().filename().string();
            // The strict comparison leaves out a file named just ".prefab.json", whose prefab name
            // would be empty. "Ring.prefab.json" has 16 characters, less 12 for the suffix, which
            // leaves "Ring".
            if (file.size() > kSuffix.size() && file.ends_with(kSuffix))
                names.push_back(file.substr(0, file.size() - kSuffix.size()));
        }
        // Directory order is unspecified, so sorting keeps the list the same from one system to
        // another.
        std::sort(names.begin(), names.end());
        return names;
    };
}

std::string SceneBuilder::PrefabFile(std::string_view name) {
    // Put together for every prefab instance a level has: without a format string to read.
    constexpr std::string_view kFolder = "prefabs/", kSuffix = ".prefab.json";
    std::string file;
    // Reserves the full length up front so the appends never reallocate: "Ring" needs 8 + 4 + 12 =
    // 24 characters.
    file.reserve(kFolder.size() + name.size() + kSuffix.size());
    file.append(kFolder).append(name).append(kSuffix);
    return file;
}

// "Level" becomes "scenes/Level.scene.json"; nothing here looks whether the file exists.
std::string SceneBuilder::SceneFile(std::string_view name) {
    return fmt::format("scenes/{}.scene.json", name);
}

}  // namespace engine
