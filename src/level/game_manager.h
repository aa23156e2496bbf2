#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "core/game_session.h"

namespace game {

/// The hub of every scene: the player's progress (level, coins, haptics), the choice of the next
/// level scene, the level's state machine and its screens, and the save file. Each scene holds
/// one; the newest takes the instance slot.
class GameManager : public GameSession {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void Describe(engine::TypeBuilder<GameManager>& t);

    /// Seconds from the first frame to the start menu.
    static constexpr float kMainMenuDelay = 0.2f;
    /// Seconds from the lost finish to the fail screen.
    static constexpr float kFailScreenDelay = 1.5f;
    /// Seconds of the music's cross-fade between the menu and the race.
    static constexpr float kMusicFadeSeconds = 1.0f;
    /// Seconds of the fade back to the menu track when a race ends.
    static constexpr float kEndMusicFadeSeconds = 2.0f;

    /// The manager of the running scene (GameSession::Instance as the manager); null before the
    /// first one is created and once it has been destroyed.
    static GameManager* Running();

    /// Takes the slot, reads the save, chooses the next scene and finds the scene's components.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Schedules the start menu when the scene has a menu.
    void OnStart() override;
    /// Waits for the save being written.
    void OnApplicationQuit() override;

    void EnablePlay() override;
    void StartLevel() override;
    void RestartLevel() override;
    void EarnMoney(int coin) override;
    /// Ends the race as lost; only while the race is on.
    void FailLevel();
    /// Ends the level as won; the win screen follows after 0.75 s.
    void WinLevel();
    void SetLoadLevel() override;
    void Save() override;
    /// Reads level, coins and haptics back when there is a save; otherwise the current values
    /// stand.
    void Load();

    engine::Transform* PlayerTransform() const override;
    engine::Transform* OpponentTransform() const override;
    bool PlayerIsRunning() const override;
    engine::RectTransform* PowerBar() const override;
    void ShowOnScreen(engine::RectTransform& element) override;
    void HideOnScreen(engine::RectTransform& element) override;

    /// The scene the next load opens: "Level" + m_LoadLevel.
    std::string LoadSceneName() const;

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
