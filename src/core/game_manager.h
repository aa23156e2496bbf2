#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}

namespace game {

class FollowPlayer;
class LevelManager;
class MenuScript;
class OpponentMovement;
class PlayerController;
class PoolScript;
class ProgressionBar;
class SDKEventManager;

/// The hub of every scene: the player's progress (level, coins, haptics), the choice of the next
/// level scene, the level's state machine and its screens, and the save file. Each scene holds
/// one; the newest takes the instance slot.
class GameManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void Describe(engine::TypeBuilder<GameManager>& t);

    /// Seconds from the first frame to the start menu.
    static constexpr float kMainMenuDelay = 0.2f;
    /// Seconds from the end dunk to the win screen.
    static constexpr float kWinScreenDelay = 0.75f;
    /// Seconds from the lost finish to the fail screen.
    static constexpr float kFailScreenDelay = 1.5f;
    /// Seconds of the music's cross-fade between the menu and the race.
    static constexpr float kMusicFadeSeconds = 1.0f;
    /// Seconds of the fade back to the menu track when a race ends.
    static constexpr float kEndMusicFadeSeconds = 2.0f;

    /// The manager of the running scene; reads as empty before the first one is created and
    /// once it has been destroyed.
    static inline engine::Ref<GameManager> Instance;

    // The scene's single components, found at creation; empty where the scene has none.
    engine::Ref<game::PoolScript> PoolScript;
    engine::Ref<game::PlayerController> Player;  ///< Empty in the start-up scene.
    engine::Ref<game::MenuScript> Menu;
    engine::Ref<game::LevelManager> LevelManager;
    engine::Ref<game::FollowPlayer> Cam;
    engine::Ref<game::OpponentMovement> OpponentMovement;
    engine::Ref<game::ProgressionBar> ProgressionBar;
    engine::Ref<game::SDKEventManager> SDKEventManager;

    /// The level number the player sees and the analytics receive; from the save file.
    std::int32_t m_Level = 1;
    /// The level scene the next load opens ("Level" + this); recomputed from m_Level.
    std::int32_t m_LoadLevel = 1;
    /// The highest level scene number.
    std::int32_t m_MaxLevel = 5;
    /// First scene of the cycle played once m_Level has passed m_MaxLevel.
    std::int32_t m_RandomStartLevel = 2;
    /// Coin total over all won levels; from the save file.
    std::int32_t m_Coin = 0;
    /// Coins earned in this level: track coins plus the final throw's bonus. Never saved.
    std::int32_t m_LevelCoin = 0;
    /// Whether haptic pulses are wanted; from the save file.
    bool m_Haptics = true;
    GameState m_GameState = GameState::PreStart;

    /// Takes the slot, reads the save, chooses the next scene and finds the scene's components.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Schedules the start menu when the scene has a menu.
    void OnStart() override;
    /// Waits for the save being written.
    void OnApplicationQuit() override;

    /// The play button: starts the race.
    void EnablePlay();
    /// Loads level scene m_LoadLevel (after an interstitial request in a level scene).
    void StartLevel();
    /// Reloads level scene m_LoadLevel after a failure, reporting the restart.
    void RestartLevel();
    /// Adds `coin` to this level's coins and saves.
    void EarnMoney(int coin);
    /// Ends the race as lost; only while the race is on.
    void FailLevel();
    /// Ends the level as won; the win screen follows after 0.75 s.
    void WinLevel();
    /// Recomputes m_LoadLevel from m_Level.
    void SetLoadLevel();
    /// Writes level, coins and haptics to the save file in the data folder.
    void Save();
    /// Reads them back when there is a save; otherwise the current values stand.
    void Load();

    /// The scene the next load opens: "Level" + m_LoadLevel.
    std::string LoadSceneName() const;
    /// The data folder of the installed services; empty when there are none.
    static std::filesystem::path DataFolder();

private:
    void EndTrigger_OnPlayerWin(glm::vec3 obj, float time);
    void EndTrigger_OnPlayerLose(glm::vec3 obj, float time);
    void ThrownBallController_OnEndDunk(float coin);

    void MainMenuInitilize();
    void FailSequence();
    void WinSequence();
    void LevelUp();

    void FindSceneComponents();
    void RequestInterstitial();
    void ShowElement(engine::RectTransform* element, std::string_view what);
    void HideElement(engine::RectTransform* element, std::string_view what);
};

}  // namespace game
