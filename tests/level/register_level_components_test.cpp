#include "level/register_level_components.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ball/register_ball_components.h"
#include "camera/register_camera_components.h"
#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "input/register_input_components.h"
#include "level/game_manager.h"
#include "pool/register_pool_components.h"
#include "runners/register_runner_components.h"
#include "sdk/register_sdk_components.h"
#include "ui/register_menu_components.h"

namespace {

// Each folder registers its own types; a type left out of its folder's list is a scene file
// that no longer builds, so every folder is checked against the names the levels use.
TEST(GameComponentRegistration, EachFolderOffersTheTypesScenesNameFromIt) {
    using Register = void (*)(engine::ComponentRegistry&);
    struct Folder {
        const char* name;
        Register add;
        std::vector<const char*> types;
    };
    const std::vector<Folder> folders = {
        {"level",
         game::RegisterLevelComponents,
         {"GameManager", "MainScene", "LevelManager", "LostRaceFastForward"}},
        {"ui",
         game::RegisterMenuComponents,
         {"MenuScript", "PauseMenu", "CoinPopups", "CoinTicker", "FirstRunHint", "WinBreakdown",
          "WinStars", "ProgressionBar", "LeanCoach", "LeanGauge", "RaceMargin", "RaceMarkers", "OvertakePopup"}},
        {"input",
         game::RegisterInputComponents,
         {"HoldController", "SlideController", "RotateController", "SwipeController",
          "SwipeUsePlayer", "SwipeLabel", "LeftRightControls", "LeftRightControlsWithVelocity",
          "HoldAndDrag", "DragAndDrop"}},
        {"runners",
         game::RegisterRunnerComponents,
         {"PlayerController", "OpponentMovement", "ColliderHitReaction", "CoinScript",
          "PlayersRoot", "RagdollController", "LeanStumble"}},
        {"ball",
         game::RegisterBallComponents,
         {"EndTrigger", "ThrownBallController", "TimingBarController", "EndHoop",
          "BasketballCollider", "BasketballHoop", "BasketballDunked", "DrawProjectile",
          "ProjectileAimer"}},
        {"camera",
         game::RegisterCameraComponents,
         {"FollowPlayer", "CameraController", "HorizontalCamera", "MoveAtoB", "TimeScaleController",
          "SlowMotionToggle", "SlowMotionZone", "DisableInTime"}},
        {"pool", game::RegisterPoolComponents, {"PoolScript"}},
        {"sdk",
         game::RegisterSdkComponents,
         {"SDKEventManager", "FacebookEvents", "GameAnalyticsEvents", "AdjustInitilization",
          "AttributionHost", "AdsManager"}},
    };
    for (const Folder& folder : folders) {
        engine::ComponentRegistry registry;
        folder.add(registry);
        // Exactly its own: a type registered by two folders would be refused by the app's
        // single global registry.
        EXPECT_EQ(registry.All().size(), folder.types.size()) << folder.name;
        for (const char* name : folder.types) {
            const engine::ComponentType* type = registry.Find(name);
            ASSERT_NE(type, nullptr) << folder.name << ": " << name;
            EXPECT_TRUE(type->create) << name;
        }
    }
    // The game-wide call is every folder's, so no folder left out of it goes unseen by the app
    // and the fixtures that build the shipped scenes.
    engine::ComponentRegistry all;
    game::RegisterGameComponents(all);
    std::size_t total = 0;
    for (const Folder& folder : folders) {
        total += folder.types.size();
        for (const char* name : folder.types)
            EXPECT_NE(all.Find(name), nullptr) << name;
    }
    EXPECT_EQ(all.All().size(), total);
}

TEST(GameManagerType, OffersItsDesignerValuesAndDelayedCallsByName) {
    engine::ComponentRegistry registry;
    game::RegisterLevelComponents(registry);
    const engine::ComponentType* manager = registry.Find("GameManager");
    ASSERT_NE(manager, nullptr);
    for (const char* field : {"m_Level", "m_LoadLevel", "m_MaxLevel", "m_RandomStartLevel",
                              "m_Coin", "m_LevelCoin", "m_Haptics", "m_GameState"})
        EXPECT_NE(manager->FindField(field), nullptr) << field;
    // Scheduled by these exact names, misspelling included.
    for (const char* method : {"MainMenuInitilize", "WinSequence", "FailSequence"})
        EXPECT_NE(manager->FindMethod(method), nullptr) << method;
    const engine::FieldDecl* state = manager->FindField("m_GameState");
    ASSERT_EQ(state->kind, engine::FieldKind::Enum);
    EXPECT_EQ(state->enumValues,
              (std::vector<std::pair<std::string, int>>{
                  {"PreStart", 0}, {"Started", 1}, {"Fail", 2}, {"Win", 3}, {"Endgame", 4}}));
}

TEST(GameManagerType, ACycleOutsideTheLevelsIsASceneError) {
    const engine::ComponentType& type = engine::TypeOf<game::GameManager>();
    struct Values {
        int maxLevel, randomStart;
        bool ok;
    };
    for (const Values v : {Values{5, 2, true}, Values{5, 5, true}, Values{5, 1, true},
                           Values{5, 0, false}, Values{5, 6, false}}) {
        game::GameManager m;
        m.m_MaxLevel = v.maxLevel;
        m.m_RandomStartLevel = v.randomStart;
        EXPECT_EQ(type.validate(m).empty(), v.ok) << v.maxLevel << " / " << v.randomStart;
    }
}

}  // namespace
