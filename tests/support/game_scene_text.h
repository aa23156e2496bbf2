#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/scene/component_type.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/scenefile/scene_error.h"
#include "engine/world/scene_source.h"
#include "game/register_game_components.h"

namespace testing_support {

/// One scene file held as text (`text`), built through the real scene builder with every
/// engine and game component type, as the file `scenes/<name>.scene.json`. The errors of the
/// last build are kept, so tests of what a level designer writes assert on the exact messages.
class GameSceneText : public engine::SceneSource {
public:
    /// `projectJson` is the project's tags and layers, as `assets/project.json` holds them.
    explicit GameSceneText(std::string sceneName = "Level",
                           std::string_view projectJson = R"({"tags": ["Player", "Hoop"],
                                                             "layers": ["Default", "Ground", "Hoop"]})")
        : m_Name(std::move(sceneName)) {
        engine::RegisterEngineComponents(m_Registry);
        engine::RegisterPhysicsComponents(m_Registry);
        engine::RegisterPresentComponents(m_Registry);
        game::RegisterGameComponents(m_Registry);
        std::vector<engine::SceneError> ignored;
        m_Settings.Parse(projectJson, "assets/project.json", ignored);
    }

    std::string text;
    std::vector<engine::SceneError> errors;

    bool HasScene(std::string_view name) const override { return name == m_Name; }
    bool BuildScene(std::string_view, engine::Scene& scene) override {
        errors.clear();
        const std::string file = engine::SceneBuilder::SceneFile(m_Name);
        const engine::SceneBuilder builder(m_Settings, m_Registry,
                                           [&](const std::string& asked, std::string& out) {
                                               if (asked != file) return false;
                                               out = text;
                                               return true;
                                           });
        return builder.BuildScene(file, scene, nullptr, errors);
    }

    /// Each error as the checker prints it.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& e : errors)
            lines.push_back(e.ToString());
        return lines;
    }
    /// Every error, one per line.
    std::string AllErrors() const {
        std::string all;
        for (const auto& line : ErrorLines())
            all += line + "\n";
        return all;
    }

private:
    std::string m_Name;
    engine::ComponentRegistry m_Registry;
    engine::ProjectSettings m_Settings;
};

}  // namespace testing_support
