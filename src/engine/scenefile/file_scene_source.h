#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_error.h"
#include "engine/scenefile/source_files.h"
#include "engine/world/scene_source.h"

namespace engine {

/// Scenes from files under a data folder: `scenes/<Name>.scene.json`, the prefabs they use from
/// `prefabs/`, tags and layers from `assets/project.json` (read once, at the first build).
/// Register it with `world.SetSceneSource(&source)`; `world.LoadScene("Level3")` then builds
/// from `scenes/Level3.scene.json`. A scene with errors logs every one and is not loaded.
class FileSceneSource : public SceneSource {
public:
    /// `root` holds scenes/, prefabs/ and assets/; component types come from `registry`, which
    /// must outlive the source.
    explicit FileSceneSource(std::filesystem::path root,
                             const ComponentRegistry& registry = ComponentRegistry::Global());

    /// Whether anything is at the scene's file: a build of one that is not a readable file (a
    /// FIFO, a folder, a loop of links) then fails saying what it is.
    bool HasScene(std::string_view name) const override;
    bool BuildScene(std::string_view name, Scene& scene) override;

    /// The errors of the last build, in file order (empty after a good one).
    const std::vector<SceneError>& LastErrors() const { return m_LastErrors; }
    /// Every file the last build read or looked for, named under the data folder
    /// ("prefabs/Coin.prefab.json"), the project settings first: what a change to would change
    /// the scene. Includes files that were missing, since creating them changes the build too.
    const std::vector<std::string>& LastFiles() const { return m_LastFiles; }
    /// Builds read scene and prefab files from `texts` (by name under the data folder) instead of
    /// the disk, where they have them, until called again with null. `texts` must outlive that.
    void UseTexts(const std::map<std::string, std::string>* texts) { m_Texts = texts; }
    /// Forgets the project settings, so the next build reads assets/project.json afresh.
    void ForgetSettings();
    /// The project's tags and layers; null when assets/project.json is missing or broken.
    const ProjectSettings* Settings();
    const std::filesystem::path& Root() const { return m_Root; }
    const ComponentRegistry& Registry() const { return m_Registry; }

private:
    std::filesystem::path m_Root;
    const ComponentRegistry& m_Registry;
    std::optional<ProjectSettings> m_Settings;
    std::vector<SceneError> m_SettingsErrors;
    bool m_SettingsRead = false;
    std::vector<SceneError> m_LastErrors;
    std::vector<std::string> m_LastFiles;
    /// Every level uses the same prefabs: each is parsed once while its text stays the same.
    scenefile::ParsedFiles m_Parsed;
    const std::map<std::string, std::string>* m_Texts = nullptr;
};

}  // namespace engine
