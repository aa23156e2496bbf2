#pragma once

// A level scene loaded from its file and played the way the app plays it headless: the input
// stage fed by a scripted timeline, the interface's pointer routing, physics, and the game's
// services with recorded analytics and haptics, on a portrait phone screen.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/temp_dir.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/world/world.h"
#include "services/ads_log.h"
#include "services/local_ad_mediation.h"
#include "services/services.h"
#include "support/recording_haptics.h"
#include "support/recording_services.h"
#include "support/world_services.h"

namespace game {
class GameManager;
class OpponentMovement;
class PlayerController;
class MenuScript;
class TimingBarController;
}  // namespace game

namespace levels_test {

/// Normalised screen points of the level canvas's controls on a 540 x 960 screen.
inline constexpr glm::vec2 kPlayButton{0.5f, 520.0f / 1920.0f};
/// Where a finger goes down to slide; below the power bar and clear of every button.
inline constexpr glm::vec2 kSlideStart{0.3f, 0.4f};
/// A slide of 0.45 screen widths: a lean of 45 degrees, which wins every level.
inline constexpr float kGoodLean = 0.45f;

/// Taps where and when the test says, between frames: for touches whose time depends on the
/// game (the power bar's level), which a fixed timeline cannot know.
class TapFeeder : public engine::InputFeeder {
public:
    void TapNextFrame(glm::vec2 at) { m_Pending = at; }
    void PressKeyNextFrame(engine::Key key) { m_PendingKey = key; }
    void Feed(double now, const engine::InputSnapshot& last, engine::InputCollector& collector,
              glm::vec2 windowPoints) override;

private:
    engine::ScriptedInput m_Script;
    std::optional<glm::vec2> m_Pending;
    std::optional<engine::Key> m_PendingKey;
};

class LevelRun {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr glm::vec2 kScreen{540.0f, 960.0f};

    LevelRun();
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// Lays the game out on a screen of `pixels` (a 540 x 960 portrait phone until then).
    void SetScreen(glm::vec2 pixels);

    /// Loads `scene` from scenes/ with `script` as the player's fingers; false when the scene
    /// does not load (its errors are in the log).
    bool Start(const std::string& scene, engine::ScriptedInput script, std::uint64_t seed = 7);
    void Frames(int n);
    void Seconds(double seconds);
    /// Frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    engine::World& World() { return m_World; }
    engine::FileSceneSource& Scenes() { return m_Scenes; }
    TapFeeder& Taps() { return m_Taps; }
    engine::InputSystem& Input() { return m_Input; }
    game::GameManager* Manager() const;
    game::PlayerController* Player() const;
    game::OpponentMovement* Opponent() const;
    game::MenuScript* Menu() const;
    game::TimingBarController* PowerBar() const;
    glm::vec3 PlayerPosition() const;
    glm::vec3 OpponentPosition() const;
    /// Children of the object at `path` that are active; -1 when there is no such object.
    int ActiveChildren(const std::string& path);
    /// Hoops over one lane ("L" the player's, "R" the opponent's) and how many of them a dunk
    /// has broken (their intact model is gone).
    int Hoops(std::string_view lane);
    int BrokenHoops(std::string_view lane);
    /// Analytics calls as recorded, set-up lines left out.
    std::vector<std::string> AnalyticsCalls() const;
    int Pulses(engine::platform::HapticKind kind) const;
    const std::filesystem::path& DataFolder() const { return m_Temp.Path(); }
    services::Services& Services() { return *m_Services; }

private:
    services::Services::Parts Parts();

    platform_test::TempDir m_Temp;
    services::ServiceCalls m_Calls;
    engine::FileSceneSource m_Scenes;
    engine::World m_World;
    testing_support::WorldServices m_Services;
    engine::platform::RecordingHaptics* m_Haptics;
    engine::InputSystem m_Input;
    std::unique_ptr<engine::UiEventSystem> m_Ui;
    std::unique_ptr<engine::PhysicsSystem> m_Physics;
    TapFeeder m_Taps;
};

/// The touches of a player who starts the race and leans forward by `slide` screen widths.
engine::ScriptedInput PlayAndLean(float slide, double leanAt = 1.6);

}  // namespace levels_test
