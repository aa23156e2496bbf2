/*
 * Turns a scene's name into a built scene: it fetches the project settings, checks the name, then
 * runs a SceneBuilder whose reading callback notes each file asked for. Settings are kept after
 * the first read, as are the errors of a failed one, until ForgetSettings. The lists of errors and
 * files start afresh with each build, while the parsed files are handed on from build to build.
 */
#include "engine/scenefile/file_scene_source.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/scenefile/text_file.h"

namespace engine {

namespace {

/// Scene names become file names: nothing that could leave the scenes folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

FileSceneSource::FileSceneSource(std::filesystem::path root, const ComponentRegistry& registry)
    : m_Root(std::move(root)), m_Registry(registry) {}

bool FileSceneSource::HasScene(std::string_view name) const {
    // Anything by the scene's name counts, a FIFO or a folder too: its build then says what it
    // is, where "no scene named" would send the designer looking for a missing file.
    std::error_code ec;
    // Links are not followed, so a link to nothing counts too. With `ec`, a failed lookup gives
    // false instead of throwing.
    return PlainName(name) && std::filesystem::exists(std::filesystem::symlink_status(
                                  m_Root / SceneBuilder::SceneFile(name), ec));
}

const ProjectSettings* FileSceneSource::Settings() {
    if (!m_SettingsRead) {
        // Set before the load, so a failed load is not tried again until ForgetSettings.
        m_SettingsRead = true;
        ProjectSettings settings;
        if (settings.Load(m_Root / "assets/project.json", "assets/project.json", m_SettingsErrors))
            m_Settings = std::move(settings);
    }
    return m_Settings ? &*m_Settings : nullptr;
}

void FileSceneSource::ForgetSettings() {
    m_Settings.reset();
    m_SettingsErrors.clear();
    m_SettingsRead = false;
}

bool FileSceneSource::BuildScene(std::string_view name, Scene& scene) {
    m_LastErrors.clear();
    m_LastFiles.assign(1, "assets/project.json");
    const ProjectSettings* settings = Settings();
    if (!settings) {
        // Copied, not moved: the next build does not read the settings again and must report the
        // same errors.
        m_LastErrors = m_SettingsErrors;
    } else if (!PlainName(name)) {
        m_LastErrors.push_back({std::string(name), 0, "", "", "not a scene name"});
    } else {
        SceneBuilder builder(
            *settings, m_Registry,
            [this](const std::string& file, std::string& text) {
                // Listed before the read, so a missing file is noted too, and a file asked for
                // twice appears once.
                if (std::find(m_LastFiles.begin(), m_LastFiles.end(), file) == m_LastFiles.end())
                    m_LastFiles.push_back(file);
                if (m_Texts) {
                    if (const auto it = m_Texts->find(file); it != m_Texts->end()) {
                        text = it->second;
                        return true;
                    }
                }
                return scenefile::ReadTextFile(m_Root / file, text);
            },
            &m_Parsed);
        builder.SuggestPrefabsFrom(SceneBuilder::PrefabsIn(m_Root));
        builder.BuildScene(SceneBuilder::SceneFile(name), scene, nullptr, m_LastErrors);
    }
    for (const SceneError& e : m_LastErrors)
        Log::Error("{}", e.ToString());
    return m_LastErrors.empty();
}

}  // namespace engine
