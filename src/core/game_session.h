#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class FollowPlayer;
class LevelManager;
class MenuScript;
class OpponentMovement;
class PlayerController;
class PoolScript;
class ProgressionBar;
class SDKEventManager;

/// The running level as every subsystem sees it: the player's progress, the level's state, the
/// scene's single components and what the subsystems may ask of the level. The game manager
/// (src/level) is the one kind there is; it drives the menus, reports and camera of every
/// subsystem, so the subsystems reach it through this instead of including it back.
class GameSession : public engine::Component {
public:
    /// Seconds from the end dunk to the win screen.
    static constexpr float kWinScreenDelay = 0.75f;

    /// The session of the running scene; reads as empty before the first one is created and
    /// once it has been destroyed.
    static inline engine::Ref<GameSession> Instance;

    // The scene's single components, found at creation; empty where the scene has none. A
    // subsystem that includes a type's folder may read its field; the queries below serve the
    // subsystems lower than that folder.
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

    /// The level the labels show: m_Level, unless this scene is not the one m_Level plays (a
    /// run started straight in a level scene), when it is the scene's own number.
    std::int32_t PlayedLevel() const;

    /// The play button: starts the race.
    virtual void EnablePlay() = 0;
    /// Loads level scene m_LoadLevel (after an interstitial request in a level scene).
    virtual void StartLevel() = 0;
    /// Reloads level scene m_LoadLevel after a failure, reporting the restart.
    virtual void RestartLevel() = 0;
    /// Adds `coin` to this level's coins and saves.
    virtual void EarnMoney(int coin) = 0;
    /// Recomputes m_LoadLevel from m_Level.
    virtual void SetLoadLevel() = 0;
    /// Writes level, coins and haptics to the save file in the data folder.
    virtual void Save() = 0;

    /// The player's transform; null when there is no player.
    virtual engine::Transform* PlayerTransform() const = 0;
    /// The opponent's transform; null when there is none (or it has been destroyed).
    virtual engine::Transform* OpponentTransform() const = 0;
    /// Whether the player is running (not yet finished, fallen or dancing).
    virtual bool PlayerIsRunning() const = 0;
    /// The menu's power bar; null when the scene has no menu or the menu no bar.
    virtual engine::RectTransform* PowerBar() const = 0;
    /// Brings a screen element in, or takes it out, the way the menu does its buttons; nothing
    /// happens without a menu.
    virtual void ShowOnScreen(engine::RectTransform& element) = 0;
    virtual void HideOnScreen(engine::RectTransform& element) = 0;
};

}  // namespace game
