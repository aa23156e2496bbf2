/*
 * Loads the startup scene through the game fixture and checks what MainScene does with the save,
 * which level follows, and the order in which the app-events and analytics services are called.
 * Saves, overrides and service state are set up before the load, because the load is what acts on
 * them.
 */
#include "level/main_scene.h"

#include "engine/log/log.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;

class MainSceneTest : public GameFixture {};

TEST_F(MainSceneTest, OverrideOffFollowsTheSaveAlone) {
    WriteSave(4, 20, true);
    Load("Startup");
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level4");
    EXPECT_EQ(ReadSave(), (game::PlayerData{4, 20, true}));
}

TEST_F(MainSceneTest, OverrideOnForcesLevelAndCoinsKeepsHapticsAndSaves) {
    WriteSave(2, 7, false);
    configureMainScene = [](game::MainScene& main) {
        main.m_IsSetLevel = true;
        main.m_SetLevel = 9;
        main.m_SetCoin = 500;
    };
    Load("Startup");
    Frames(1);
    EXPECT_EQ(ReadSave(), (game::PlayerData{9, 500, false}));
    // The saved level and the scene's number can differ: level 9 is kept in the save and the
    // manager while Level5 is what gets played.
    EXPECT_EQ(scene().Name(), "Level5");
    EXPECT_EQ(Manager().m_Level, 9);
    EXPECT_EQ(Manager().m_Coin, 500);
}

TEST_F(MainSceneTest, CreationInitialisesAppEventsThenActivatesFromItsCallback) {
    // Holding the initialisation open shows that activation waits for the callback.
    recordingAppEvents->HoldInitialization();
    Load("Startup");
    EXPECT_EQ(calls,
              (services::ServiceCalls{"app-events: initialize", "game-analytics: initialize"}));
    recordingAppEvents->CompleteInitialization();
    EXPECT_EQ(calls,
              (services::ServiceCalls{"app-events: initialize", "game-analytics: initialize",
                                      "app-events: initialized", "app-events: activate app"}));
}

TEST_F(MainSceneTest, CreationActivatesAtOnceWhenAppEventsAreAlreadyUp) {
    recordingAppEvents->Initialize({});
    // Drops the calls made by the set-up, so the list holds only what the load causes.
    calls.clear();
    Load("Startup");
    EXPECT_EQ(calls,
              (services::ServiceCalls{"app-events: activate app", "game-analytics: initialize"}));
}

TEST_F(MainSceneTest, WithoutAManagerItLogsAnErrorAndLoadsNothing) {
    engine::LogCapture capture;
    world.LoadSceneNow("Bare", [](engine::Scene& s) {
        s.CreateObject("MainScene").AddComponent<game::MainScene>();
    });
    Frames(2);
    EXPECT_EQ(scene().Name(), "Bare");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no GameManager"));
}

}  // namespace
