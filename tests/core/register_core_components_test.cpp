/*
 * Guards the names through which scene files and delayed calls reach the core components. A test
 * fills an empty registry through RegisterCoreComponents, looks up the type by name, and then its
 * fields, methods and enum values. These are plain strings, so the compiler wouldn't notice a
 * rename that breaks a scene. The last test runs the manager's validator on the level cycle.
 */
#include "core/register_core_components.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "engine/scene/component.h"

namespace {

TEST(RegisterCoreComponents, SceneFilesCanNameEveryTypeTheManagerWorksWith) {
    engine::ComponentRegistry registry;
    game::RegisterCoreComponents(registry);
    // Spellings are matched as they stand, so correcting one in the code alone would make the
    // lookup fail.
    for (const char* name :
         {"GameManager", "MainScene", "LevelManager", "MenuScript", "ProgressionBar",
          "FollowPlayer", "PlayerController", "OpponentMovement", "EndTrigger",
          "ThrownBallController", "PoolScript", "SDKEventManager", "FacebookEvents",
          "GameAnalyticsEvents", "AdjustInitilization", "AttributionHost", "AdsManager"}) {
        const engine::ComponentType* type = registry.Find(name);
        // Stops the test here, because the next check reads through the pointer.
        ASSERT_NE(type, nullptr) << name;
        // A type can be known by name and still have no way to be created; scenes need both.
        EXPECT_TRUE(type->create) << name;
    }
}

TEST(GameManagerType, OffersItsDesignerValuesAndDelayedCallsByName) {
    engine::ComponentRegistry registry;
    game::RegisterCoreComponents(registry);
    const engine::ComponentType* manager = registry.Find("GameManager");
    ASSERT_NE(manager, nullptr);
    // Renaming one of these members also changes what a scene file must say.
    for (const char* field : {"m_Level", "m_LoadLevel", "m_MaxLevel", "m_RandomStartLevel",
                              "m_Coin", "m_LevelCoin", "m_Haptics", "m_GameState"})
        EXPECT_NE(manager->FindField(field), nullptr) << field;
    // Scheduled by these exact names, misspelling included.
    for (const char* method : {"MainMenuInitilize", "WinSequence", "FailSequence"})
        EXPECT_NE(manager->FindMethod(method), nullptr) << method;
    const engine::FieldDecl* state = manager->FindField("m_GameState");
    ASSERT_EQ(state->kind, engine::FieldKind::Enum);
    // Both the names and the numbers are fixed. Inserting a state in the middle would shift the
    // later numbers, so a new one belongs at the end, as with Endgame, which is 4 although play
    // reaches it before Win.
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
    // The start may be anything from 1 to the maximum, both included; 0 and 6 are the nearest
    // values outside for a maximum of 5.
    for (const Values v : {Values{5, 2, true}, Values{5, 5, true}, Values{5, 1, true},
                           Values{5, 0, false}, Values{5, 6, false}}) {
        // A bare manager on no object is enough, since the validator is given just these two
        // values to judge here.
        game::GameManager m;
        m.m_MaxLevel = v.maxLevel;
        m.m_RandomStartLevel = v.randomStart;
        EXPECT_EQ(type.validate(m).empty(), v.ok) << v.maxLevel << " / " << v.randomStart;
    }
}

}  // namespace
