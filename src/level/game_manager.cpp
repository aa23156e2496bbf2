/*
 * Takes a level from the menu through the race to a win or a fail, and keeps the interface, music,
 * saved progress and SDK reports in step with it. On creation it claims the shared session
 * instance, loads the save, chooses the scene to load and looks up the scene's components.
 * EnablePlay starts the race, end triggers and the thrown ball's event end it, and delayed
 * sequences then show the result. A win also banks the level's coins and moves on to the next
 * level before anything is loaded.
 */
#include "level/game_manager.h"

#include <fmt/format.h>

#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "camera/follow_player.h"
#include "core/haptic_pulse.h"
#include "core/level_choice.h"
#include "core/saturating.h"
#include "core/save_store.h"
#include "core/scene_lookup.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "level/level_manager.h"
#include "pool/pool_script.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "sdk/sdk_event_manager.h"
#include "services/services.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"
#include "ui/menu_script.h"
#include "ui/progression_bar.h"

namespace game {
namespace {

/// The interface element of a text label: the rectangle on the label's own object.
engine::RectTransform* RectOf(engine::Text* text) {
    // A missing label passes through as null, so ShowElement and HideElement can report it and
    // callers need no check of their own.
    return text ? text->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

/// The element that holds a label, e.g. the coin counter's frame around its text.
engine::RectTransform* ParentRectOf(engine::Text* text) {
    if (!text) return nullptr;
    // A label at the top of the hierarchy has no parent, which counts as a missing element too.
    engine::Transform* parent = text->GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// Invoke is given "MainMenuInitilize", "FailSequence" and "WinSequence" as strings further down,
// so renaming one of these methods has to cover both places, spelling included.
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    // The fields are the session's; naming their type lets each stand as the manager's own.
    t.Field<std::int32_t>("m_Level", &GameManager::m_Level)
        .Field<std::int32_t>("m_LoadLevel", &GameManager::m_LoadLevel)
        .Field<std::int32_t>("m_MaxLevel", &GameManager::m_MaxLevel)
        .Field<std::int32_t>("m_RandomStartLevel", &GameManager::m_RandomStartLevel)
        .Field<std::int32_t>("m_Coin", &GameManager::m_Coin)
        .Field<std::int32_t>("m_LevelCoin", &GameManager::m_LevelCoin)
        .Field<bool>("m_Haptics", &GameManager::m_Haptics)
        .Field<GameState>("m_GameState", &GameManager::m_GameState)
        .Method("EnablePlay", &GameManager::EnablePlay)
        .Method("StartLevel", &GameManager::StartLevel)
        .Method("RestartLevel", &GameManager::RestartLevel)
        .Method("FailLevel", &GameManager::FailLevel)
        .Method("WinLevel", &GameManager::WinLevel)
        .Method("SetLoadLevel", &GameManager::SetLoadLevel)
        .Method("Save", &GameManager::Save)
        .Method("Load", &GameManager::Load)
        .Method("MainMenuInitilize", &GameManager::MainMenuInitilize)
        .Method("FailSequence", &GameManager::FailSequence)
        .Method("WinSequence", &GameManager::WinSequence)
        .Method("LevelUp", &GameManager::LevelUp)
        .Validate([](const GameManager& m) {
            std::vector<std::string> problems;
            // With m_MaxLevel 20, starts from 1 to 20 pass, while 0 and 21 are reported. A start
            // equal to the maximum still leaves one scene. A maximum below 1 is reported whatever
            // the start is.
            if (m.m_RandomStartLevel < 1 || m.m_RandomStartLevel > m.m_MaxLevel) {
                problems.push_back(fmt::format(
                    "m_RandomStartLevel {} must lie in 1 .. m_MaxLevel ({}) so the level cycle "
                    "holds at least one scene",
                    m.m_RandomStartLevel, m.m_MaxLevel));
            }
            return problems;
        });
}

void GameManager::OnCreate() {
    // An older manager still alive (one scene holding two, say) gives way; its object stays.
    // It is disabled at once so it leaves the events now, not at the end of the frame.
    if (GameSession* older = Instance.Get(); older && older != this) {
        older->SetEnabled(false);
        older->GetScene().Destroy(*older);
    }
    Instance = this;
    // Loading comes before SetLoadLevel because the scene is chosen from m_Level, which a save may
    // replace.
    Load();
    SetLoadLevel();
    FindSceneComponents();
}

// Null when there is no session, and also when the current session is some other kind than a
// GameManager.
GameManager* GameManager::Running() {
    return dynamic_cast<GameManager*>(Instance.Get());
}

// A scene need not hold all of these components, so the methods below test a reference before they
// use it.
void GameManager::FindSceneComponents() {
    // One walk for all eight: a level's scene is large, and this runs in every level load.
    FindFirstActiveEach(GetScene(), PoolScript, Player, Menu, LevelManager, Cam, OpponentMovement,
                        ProgressionBar, SDKEventManager);
}

void GameManager::OnEnable() {
    EndTrigger::OnPlayerLose.Add(this, &GameManager::EndTrigger_OnPlayerLose);
    EndTrigger::OnPlayerWin.Add(this, &GameManager::EndTrigger_OnPlayerWin);
    ThrownBallController::OnEndDunk.Add(this, &GameManager::ThrownBallController_OnEndDunk);
}

// This is also how OnCreate silences an older manager: disabling it removes its handlers. With two
// managers subscribed, one finish would be handled twice.
void GameManager::OnDisable() {
    EndTrigger::OnPlayerLose.Remove(this, &GameManager::EndTrigger_OnPlayerLose);
    EndTrigger::OnPlayerWin.Remove(this, &GameManager::EndTrigger_OnPlayerWin);
    ThrownBallController::OnEndDunk.Remove(this, &GameManager::ThrownBallController_OnEndDunk);
}

// A scene without an active menu schedules nothing, so neither the menu's elements nor its music
// start from here.
void GameManager::OnStart() {
    if (FindFirstActive<MenuScript>(GetScene())) Invoke("MainMenuInitilize", kMainMenuDelay);
}

void GameManager::ShowElement(engine::RectTransform* element, std::string_view what) {
    MenuScript* menu = Menu.Get();
    if (!menu || !element) {
        // The menu is tested first, so when both are missing the message names the menu.
        engine::Log::Warning("GameManager on '{}': cannot show {}: {} is missing",
                             GetGameObject().Name(), what, menu ? "the element" : "the menu");
        return;
    }
    menu->ButtonInit(*element);
}

void GameManager::HideElement(engine::RectTransform* element, std::string_view what) {
    MenuScript* menu = Menu.Get();
    if (!menu || !element) {
        engine::Log::Warning("GameManager on '{}': cannot hide {}: {} is missing",
                             GetGameObject().Name(), what, menu ? "the element" : "the menu");
        return;
    }
    menu->ButtonDisable(*element);
}

// Takes a reference, so only the menu can be missing, and in that case the call quietly does
// nothing, unlike ShowElement with its warning.
void GameManager::ShowOnScreen(engine::RectTransform& element) {
    if (MenuScript* menu = Menu.Get()) menu->ButtonInit(element);
}

void GameManager::HideOnScreen(engine::RectTransform& element) {
    if (MenuScript* menu = Menu.Get()) menu->ButtonDisable(element);
}

// Null means either that the scene has no menu or that the menu has no power bar set, so callers
// must check.
engine::RectTransform* GameManager::PowerBar() const {
    const MenuScript* menu = Menu.Get();
    return menu ? menu->m_PowerBar.Get() : nullptr;
}

engine::Transform* GameManager::PlayerTransform() const {
    PlayerController* player = Player.Get();
    return player ? &player->GetTransform() : nullptr;
}

engine::Transform* GameManager::OpponentTransform() const {
    game::OpponentMovement* opponent = OpponentMovement.Get();
    return opponent ? &opponent->GetTransform() : nullptr;
}

// False when there is no player, which keeps the steering gated by PlayerIsRacing idle in such a
// scene.
bool GameManager::PlayerIsRunning() const {
    const PlayerController* player = Player.Get();
    return player && player->m_State == PlayerController::State::Running;
}

void GameManager::MainMenuInitilize() {
    MenuScript* menu = Menu.Get();
    if (!menu) return;
    ShowElement(RectOf(menu->m_LevelText.Get()), "the level label");
    ShowElement(menu->m_PlayButton.Get(), "the play button");
    ShowElement(ParentRectOf(menu->m_CoinText.Get()), "the coin counter");
    menu->VibrationButtonInit();
    menu->SoundButtonsInit();
    PlayMusic(GetWorld(), sounds::kMenuMusic, kMusicFadeSeconds);
    if (engine::Text* text = menu->m_LevelText.Get())
        text->SetText(fmt::format("Level {}", PlayedLevel()));
    // This is the banked total. Coins earned in the level being played sit in m_LevelCoin and are
    // not shown here.
    if (engine::Text* text = menu->m_CoinText.Get()) text->SetText(fmt::format("{}", m_Coin));
}

void GameManager::EnablePlay() {
    if (game::SDKEventManager* sdk = SDKEventManager.Get()) sdk->LevelStarted(m_Level);
    // This state opens the race: PlayerIsRacing can be true only while it holds, and FailLevel
    // ignores calls in any other state.
    m_GameState = GameState::Started;
    MenuScript* menu = Menu.Get();
    // A missing menu is passed on as a null element, so the race still starts and the gap is only
    // logged.
    ShowElement(menu ? menu->m_ProgressionBar.Get() : nullptr, "the progression bar");
    HideElement(menu ? RectOf(menu->m_LevelText.Get()) : nullptr, "the level label");
    HapticPulse(GetWorld(), engine::platform::HapticKind::RigidImpact);
    PlayMusic(GetWorld(), sounds::kRaceMusic, kMusicFadeSeconds);
}

void GameManager::EndTrigger_OnPlayerWin(glm::vec3 /*obj*/, float /*time*/) {
    // Crossing the line does not win the level yet. Leaving Started stops the steering and makes
    // later fail calls do nothing, while WinLevel follows from the thrown ball's end event.
    m_GameState = GameState::Endgame;
    MenuScript* menu = Menu.Get();
    HideElement(menu ? menu->m_ProgressionBar.Get() : nullptr, "the progression bar");
    if (game::SDKEventManager* sdk = SDKEventManager.Get()) sdk->ThrowingStarted(m_Level);
}

void GameManager::EndTrigger_OnPlayerLose(glm::vec3 /*obj*/, float /*time*/) {
    FailLevel();
    // Hidden whatever the state: a late lose event still clears the bar, nothing else.
    MenuScript* menu = Menu.Get();
    HideElement(menu ? menu->m_ProgressionBar.Get() : nullptr, "the progression bar");
}

void GameManager::FailLevel() {
    // Only a race in progress can be lost. Without this test a second lose event, or one after the
    // finish, would schedule another fail screen.
    if (m_GameState != GameState::Started) return;
    m_GameState = GameState::Fail;
    // The race is over: the calm track comes back under the jingle that follows.
    PlayMusic(GetWorld(), sounds::kMenuMusic, kEndMusicFadeSeconds);
    if (FollowPlayer* cam = Cam.Get()) {
        GetWorld().GetTweens().ShakePosition(cam->GetTransform(), 0.5f, glm::vec3(0.5f), 10, 90.0f,
                                             false, true);
    }
    // The state changes at once, but the SDK report, the jingle and the restart button wait for
    // this delay.
    Invoke("FailSequence", kFailScreenDelay);
}

// LevelUp is not called on this path, so the level number stays and the coins collected in the
// lost level are not added to the total.
void GameManager::FailSequence() {
    if (game::SDKEventManager* sdk = SDKEventManager.Get()) sdk->LevelFailed(m_Level);
    PlaySound(GetWorld(), sounds::kLose);
    MenuScript* menu = Menu.Get();
    ShowElement(menu ? menu->m_RestartButton.Get() : nullptr, "the restart button");
    if (menu) {
        if (engine::RectTransform* background = menu->m_Background.Get())
            background->GetGameObject().SetActive(true);
    }
}

void GameManager::ThrownBallController_OnEndDunk(float coin) {
    // The event carries a float, so the amount is converted to a whole number before it joins the
    // coins already collected in this level.
    m_LevelCoin = SaturatingAdd(m_LevelCoin, TruncateToInt32(coin));
    Save();
    WinLevel();
}

// Every call schedules a WinSequence and with it a LevelUp, so it must be called once per level. A
// second call would advance the level twice.
void GameManager::WinLevel() {
    m_GameState = GameState::Win;
    PlayMusic(GetWorld(), sounds::kMenuMusic, kEndMusicFadeSeconds);
    Invoke("WinSequence", kWinScreenDelay);
}

void GameManager::WinSequence() {
    if (game::SDKEventManager* sdk = SDKEventManager.Get())
        sdk->LevelCompleted(m_Level, m_LevelCoin);
    PlaySound(GetWorld(), sounds::kWin);
    MenuScript* menu = Menu.Get();
    ShowElement(menu ? menu->m_NextGameButton.Get() : nullptr, "the next-level button");
    if (menu) {
        if (engine::Text* earned = menu->m_EarnedCoin.Get())
            earned->SetText(fmt::format("{}", m_LevelCoin));
    }
    // Must come last, because it raises m_Level and the SDK report above has to name the level
    // just finished: winning level 7 reports 7 and then saves 8.
    LevelUp();
}

void GameManager::LevelUp() {
    // Both sums stop at INT32_MAX: a player this far (or a tampered save) keeps a valid number
    // instead of wrapping to a negative level or total.
    m_Level = SaturatingAdd(m_Level, 1);
    // Added before Save because the saved record holds m_Coin but not m_LevelCoin. A total of 120
    // with 35 from this level is stored as 155.
    m_Coin = SaturatingAdd(m_Coin, m_LevelCoin);
    // Needs the raised m_Level, so that the next StartLevel loads the scene for the new level.
    SetLoadLevel();
    Save();
}

// The amount joins this level's count, while the total m_Coin stays as it is until LevelUp.
void GameManager::EarnMoney(int coin) {
    m_LevelCoin = SaturatingAdd(m_LevelCoin, coin);
    Save();
}

void GameManager::RequestInterstitial() {
    // Only a level scene has a player; the start-up scene asks for no advertisement.
    if (!Player) return;
    if (game::SDKEventManager* sdk = SDKEventManager.Get()) sdk->ShowInterstitial(m_Level);
}

void GameManager::StartLevel() {
    // Asked for before the load, since the request relies on the player and SDK references found
    // in the current scene.
    RequestInterstitial();
    GetWorld().LoadScene(LoadSceneName());
}

// Differs from StartLevel only by the restart report. After a fail m_LoadLevel has not changed, so
// the same scene is loaded again.
void GameManager::RestartLevel() {
    RequestInterstitial();
    if (game::SDKEventManager* sdk = SDKEventManager.Get()) sdk->LevelRestarted(m_Level);
    GetWorld().LoadScene(LoadSceneName());
}

// Has to run after every change to m_Level, as OnCreate and LevelUp do, or LoadSceneName keeps
// naming the previous choice.
void GameManager::SetLoadLevel() {
    m_LoadLevel = ChooseLevelScene(m_Level, m_MaxLevel, m_RandomStartLevel);
}

std::string GameManager::LoadSceneName() const {
    return LevelSceneName(m_LoadLevel);
}

void GameManager::Save() {
    SaveStore* store = SaveStore::ForRun(GetWorld());
    // Without a store the game plays on, with progress held in memory only.
    if (!store) {
        engine::Log::Warning("GameManager: no data folder; progress is not saved");
        return;
    }
    // A failed write is logged by the store and leaves the old file; the game goes on.
    store->Save(PlayerData{m_Level, m_Coin, m_Haptics});
}

void GameManager::Load() {
    SaveStore* store = SaveStore::ForRun(GetWorld());
    if (!store) {
        engine::Log::Warning("GameManager: no data folder; starting from the scene's values");
        return;
    }
    const SaveLoad loaded = store->Load();
    // When nothing could be loaded, the level, coins and haptics keep the values the scene gave
    // them. Otherwise all three are replaced together.
    if (!loaded.Loaded()) return;
    m_Level = loaded.data.level;
    m_Coin = loaded.data.coin;
    m_Haptics = loaded.data.haptics;
}

// Does nothing when the world has no Services, since there is then no writer to wait for.
void GameManager::OnApplicationQuit() {
    // Saves are written in the background; the last one must be on disk before the game ends.
    if (auto* services = GetWorld().GetService<services::Services>()) services->Writer().Flush();
}

}  // namespace game
