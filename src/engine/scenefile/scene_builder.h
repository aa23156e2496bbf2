#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_error.h"

namespace engine {

namespace scenefile {
class ParsedFiles;
}

class Scene;
class Transform;

/// Reads a data file by its name under the data folder ("prefabs/Hoop.prefab.json") into
/// `text`; false when it cannot, with why in `text` ("is a FIFO"), or nothing when there is
/// simply no such file.
using DataFileReader = std::function<bool(const std::string& file, std::string& text)>;

/// The names of the prefabs there are ("Hoop" for prefabs/Hoop.prefab.json), asked for only when
/// a file names one that is missing, to suggest the nearest.
using PrefabNameList = std::function<std::vector<std::string>()>;

/// Turns scene and prefab files into objects of a Scene: reads them, fills every component's
/// declared fields, resolves references once all objects exist, and checks the result (required
/// references, each type's own checks) before anything runs. Every error of a build is reported;
/// a build with errors leaves a scene that must be discarded whole.
class SceneBuilder {
public:
    /// Keeps references to all three, and to `kept` when given (parses shared with earlier and
    /// later builds); they must outlive the builder.
    SceneBuilder(const ProjectSettings& settings, const ComponentRegistry& registry,
                 DataFileReader readFile, scenefile::ParsedFiles* kept = nullptr);

    /// Builds the scene file `file` ("scenes/Level1.scene.json") into `scene`. With a
    /// `container` (a template object) the scene's roots go under it and nothing ever runs;
    /// without one they are the scene's roots, and the scene must be loading. False with every
    /// error appended to `errors`.
    bool BuildScene(const std::string& file, Scene& scene, Transform* container,
                    std::vector<SceneError>& errors) const;
    /// As BuildScene, from text already read (a file that needs no reading; fuzzing).
    bool BuildSceneText(const std::string& file, std::string_view text, Scene& scene,
                        Transform* container, std::vector<SceneError>& errors) const;
    /// Checks the prefab file `file` on its own, built under `container`. References that a
    /// scene provides through overrides are not required here; they are where it is used.
    bool CheckPrefab(const std::string& file, Scene& scene, Transform* container,
                     std::vector<SceneError>& errors) const;

    /// Where a missing prefab's nearest name is looked up; without it none is suggested.
    void SuggestPrefabsFrom(PrefabNameList names) { m_PrefabNames = std::move(names); }
    /// The prefabs of the data folder `root`, for SuggestPrefabsFrom.
    static PrefabNameList PrefabsIn(std::filesystem::path root);

    /// "prefabs/<name>.prefab.json".
    static std::string PrefabFile(std::string_view name);
    /// "scenes/<name>.scene.json".
    static std::string SceneFile(std::string_view name);

private:
    const ProjectSettings& m_Settings;
    const ComponentRegistry& m_Registry;
    DataFileReader m_ReadFile;
    scenefile::ParsedFiles* m_Kept;
    PrefabNameList m_PrefabNames;
};

}  // namespace engine
