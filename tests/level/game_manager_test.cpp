/*
 * Runs the game manager inside levels built by the fixture and checks its level choice, state
 * changes, delayed screens, coin banking and saves. A typical case writes a save, loads a scene,
 * steps fixed 0.02 s frames until the start menu is up, raises the finish-line or dunk events by
 * hand, and then reads the menu, the recorded service calls and the save. The recorders collect
 * from the start of a test, so a case clears them just before the step it measures. The screens
 * come after a delay, so the number of frames run decides what can be seen. The last group swaps
 * in a slow file layer to show that a pending save is waited for.
 */
#include "level/game_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "core/save_file.h"
#include "engine/log/log.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;
using engine::platform::HapticKind;
using engine::platform::RecordingHaptics;
using game::GameManager;
using game::GameState;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class GameManagerTest : public GameFixture {};

// Tweens land on their end value within float error of the summed frame times.
void ExpectScale(const engine::Transform& t, float expected) {
    // The tweens act on local scale, so a parent's scale does not enter into the comparison.
    const glm::vec3 s = t.LocalScale();
    EXPECT_NEAR(s.x, expected, 1e-4f);
    EXPECT_NEAR(s.y, expected, 1e-4f);
    EXPECT_NEAR(s.z, expected, 1e-4f);
}

// --- creation and the level choice --------------------------------------------------------

TEST_F(GameManagerTest, FreshInstallLoadsLevel1AndShowsLevel1WithNoCoinsAndHapticsOn) {
    // The scene change asked for in Startup takes effect during the next frame, so one frame must
    // run before the scene's name is checked.
    Load("Startup");
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level1");
    ASSERT_GT(FramesUntil([this] { return MenuShown(); }), 0);
    EXPECT_EQ(Menu().m_LevelText->GetText(), "Level 1");
    EXPECT_EQ(Menu().m_CoinText->GetText(), "0");
    EXPECT_TRUE(Manager().m_Haptics);
    EXPECT_FALSE(ReadSave().has_value());  // nothing happened that needed saving
}

// The scene and the label are kept apart because they part ways after level 5: the label goes on
// counting while the scenes repeat.
struct SavedStart {
    std::int32_t savedLevel;
    const char* scene;
    const char* levelText;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the struct's raw bytes.
void PrintTo(const SavedStart& s, std::ostream* os) {
    *os << "saved level " << s.savedLevel << " -> " << s.scene;
}

class StartupChoice : public GameFixture, public ::testing::WithParamInterface<SavedStart> {};

// The save must be written before Startup loads, since that scene's manager picks the level from
// it. The 12 coins show that the total survives the jump from Startup into the level scene.
TEST_P(StartupChoice, SavedLevelChoosesTheSceneAndTheLabel) {
    WriteSave(GetParam().savedLevel, 12, true);
    Load("Startup");
    Frames(1);
    EXPECT_EQ(scene().Name(), GetParam().scene);
    ASSERT_GT(FramesUntil([this] { return MenuShown(); }), 0);
    EXPECT_EQ(Menu().m_LevelText->GetText(), GetParam().levelText);
    EXPECT_EQ(Menu().m_CoinText->GetText(), "12");
}

// Levels 1 to 5 have their own scenes; later ones go round scenes 2 to 5 and leave out scene 1. So
// 6 gives scene 2, 9 gives scene 5, and 10 starts the round again at scene 2.
INSTANTIATE_TEST_SUITE_P(
    Levels, StartupChoice,
    ::testing::Values(SavedStart{10, "Level2", "Level 10"}, SavedStart{5, "Level5", "Level 5"},
                      SavedStart{6, "Level2", "Level 6"}, SavedStart{9, "Level5", "Level 9"},
                      // A stored level below 1 reads as 1.
                      SavedStart{0, "Level1", "Level 1"}, SavedStart{-7, "Level1", "Level 1"}));

TEST_F(GameManagerTest, UnreadableSaveLeavesTheDesignerValuesAndIsMovedAside) {
    // The bytes go straight into the folder because the store could only write a well-formed save.
    // They must be there before the level loads.
    std::ofstream(temp.Path() / "playerinfo.dat", std::ios::binary) << "not a save";
    configureManager = [](GameManager& m) {
        m.m_Level = 4;
        m.m_Coin = 9;
    };
    Load("Level1");
    EXPECT_EQ(Manager().m_Level, 4);
    EXPECT_EQ(Manager().m_Coin, 9);
    // The scene number follows the designer's level 4, so it is worked out after configureManager
    // has set the fields, not while the component is being added.
    EXPECT_EQ(Manager().m_LoadLevel, 4);
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "playerinfo.dat.bad"));
}

TEST_F(GameManagerTest, LookUpsFindEnabledComponentsOfActiveObjectsMadeAfterTheManager) {
    game::PlayerController* wanted = nullptr;
    // Three decoys are created before the wanted player: a disabled component, one on an inactive
    // object, and one whose own object is active but whose parent is not. A search that took the
    // first match, or looked only at the object's own flag, would stop at one of them.
    world.LoadSceneNow("Custom", [&](engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<GameManager>();
        s.CreateObject("Disabled").AddComponent<game::PlayerController>()->SetEnabled(false);
        engine::GameObject& off = s.CreateObject("Inactive");
        off.AddComponent<game::PlayerController>();
        off.SetActive(false);
        engine::GameObject& parentOff = s.CreateObject("InactiveParent");
        s.CreateObject("Child", &parentOff.GetTransform()).AddComponent<game::PlayerController>();
        parentOff.SetActive(false);
        wanted = s.CreateObject("Player").AddComponent<game::PlayerController>();
        s.CreateObject("Rig").AddComponent<game::FollowPlayer>();
    });
    EXPECT_EQ(Manager().Player.Get(), wanted);
    EXPECT_EQ(Manager().Cam.Get(), scene().FindFirst<game::FollowPlayer>());
    // What the scene lacks stays empty, and with no menu no start menu is scheduled.
    EXPECT_FALSE(Manager().Menu);
    EXPECT_FALSE(Manager().SDKEventManager);
    Frames(1);
    EXPECT_FALSE(Manager().IsInvoking("MainMenuInitilize"));
}

TEST_F(GameManagerTest, NewManagerTakesTheSlotAndTheOlderOneGoesWhileItsObjectStays) {
    // The second manager goes on the player's object, so the test can tell the removal of the
    // older component from the removal of the object that held it.
    Load("Level1");
    GameManager& older = Manager();
    engine::GameObject& olderObject = older.GetGameObject();
    GameManager* newer = Find<game::PlayerController>().GetGameObject().AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Running(), newer);
    // The older one has left the events already, before its destruction at the frame's end.
    EXPECT_FALSE(game::EndTrigger::OnPlayerWin.HasHandlerOf(&older));
    // One event separates the two managers: the older stays in PreStart because it no longer
    // listens, and the newer moves to Endgame. Reading the older one is still valid here, as it is
    // destroyed only when the frame ends.
    RaisePlayerWin();
    EXPECT_EQ(older.m_GameState, GameState::PreStart);
    EXPECT_EQ(newer->m_GameState, GameState::Endgame);
    // The Ref has to be taken while the older manager still exists. After the frame it tests
    // false, whereas the plain reference must not be used any more.
    engine::Ref<GameManager> olderRef(&older);
    Frames(1);
    EXPECT_FALSE(olderRef);
    EXPECT_FALSE(olderObject.IsDestroyed());
}

TEST_F(GameManagerTest, ManagerDestroyedWithItsSceneCountsAsAbsent) {
    // Loading an empty scene destroys the manager without a successor, so Instance must read as
    // empty rather than point at the dead component. The next level's manager can then take the
    // slot.
    Load("Level1");
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    EXPECT_FALSE(GameManager::Instance);
    Load("Level2");
    EXPECT_EQ(GameManager::Running(), scene().FindFirst<GameManager>());
}

// --- the start menu and the race start ---------------------------------------------------

TEST_F(GameManagerTest, StartMenuComesUpTwoTenthsOfASecondAfterTheFirstFrame) {
    // The delay counts from the first frame, so that frame is run on its own and stays out of the
    // count of ten.
    Load("Level1");
    Frames(1);
    EXPECT_EQ(FramesUntil([this] { return MenuShown(); }), 10);  // 0.2 s of 0.02 s frames
    game::MenuScript& menu = Menu();
    // The coin label is built active inside an inactive frame, so its parent is the object that
    // shows whether the coins are on screen.
    EXPECT_TRUE(menu.m_CoinText->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu.m_VibrateButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu.m_NextGameButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu.m_RestartButton->GetGameObject().ActiveSelf());
    EXPECT_LT(menu.m_PlayButton->GetTransform().LocalScale().x, 0.5f);  // popping in
    Seconds(0.3);
    ExpectScale(menu.m_PlayButton->GetTransform(), 1.0f);
}

TEST_F(GameManagerTest, PlayStartsTheRaceReportsItShowsTheBarHidesTheLabelAndPulses) {
    ReachStartMenu();
    // Lets the play button finish popping in, and the two clears that follow drop whatever was
    // recorded during set-up, so that only the effects of EnablePlay are compared.
    Seconds(0.3);
    calls.clear();
    feltHaptics->Clear();
    Manager().EnablePlay();
    EXPECT_EQ(Manager().m_GameState, GameState::Started);
    EXPECT_EQ(AnalyticsCalls(),
              (std::vector<std::string>{"app-events: event \"Level Started\" Level=level1",
                                        "game-analytics: progression start world01 level1"}));
    EXPECT_EQ(feltHaptics->Pulses(),
              (std::vector<RecordingHaptics::Felt>{{HapticKind::RigidImpact, false}}));
    engine::GameObject& bar = Menu().m_ProgressionBar->GetGameObject();
    EXPECT_TRUE(bar.ActiveSelf());
    Seconds(0.3);
    ExpectScale(bar.GetTransform(), 1.0f);
    // The label is hidden by shrinking it to nothing; its object stays active, which the next
    // check pins down.
    ExpectScale(Menu().m_LevelText->GetTransform(), 0.0f);
    EXPECT_TRUE(Menu().m_LevelText->GetGameObject().ActiveSelf());
}

TEST_F(GameManagerTest, HapticsSavedOffSilenceThePlayPulse) {
    // The setting has to reach three places from the save: the pulse is not played, the haptics
    // service is switched off, and the button shows the crossed icon.
    WriteSave(1, 0, false);
    ReachStartMenu();
    Manager().EnablePlay();
    EXPECT_TRUE(feltHaptics->Pulses().empty());
    EXPECT_FALSE(services->GetHaptics().IsEnabled());
    EXPECT_EQ(Menu().m_VibrateImage->m_Sprite, Menu().m_VibrateNot);
}

// --- the state machine ---------------------------------------------------------------------

enum class Trigger { PlayerWin, PlayerLose, EndDunk };

// One row of the state table. The two flags say which delayed screen must be waiting right after
// the trigger, and failScreenPending also stands for the camera shake, since both come only with a
// real failure.
struct Transition {
    GameState from;
    Trigger trigger;
    GameState to;
    bool failScreenPending;
    bool winScreenPending;
};

void PrintTo(const Transition& t, std::ostream* os) {
    // Both tables are indexed by the enum's value, so their order must match the declarations of
    // GameState and Trigger.
    static const char* const kStates[] = {"PreStart", "Started", "Fail", "Win", "Endgame"};
    static const char* const kTriggers[] = {"player win", "player lose", "end dunk"};
    *os << kStates[static_cast<int>(t.from)] << " + " << kTriggers[static_cast<int>(t.trigger)]
        << " -> " << kStates[static_cast<int>(t.to)];
}

class StateMachine : public GameFixture, public ::testing::WithParamInterface<Transition> {};

// Checks in three steps: the state and the pending calls at once, the shake after 0.1 s, and the
// settled rig and hidden bar after 0.6 s. The total stays below the 0.75 s of the win screen and
// the 1.5 s of the fail screen, so neither one interferes.
TEST_P(StateMachine, TriggerMovesTheStateAndSchedulesOnlyItsScreen) {
    const Transition t = GetParam();
    ReachStartMenu();
    GameManager& m = Manager();
    // Setting the state directly reaches each starting state without the events that normally lead
    // there, which would leave their own screens pending and spoil the flags.
    m.m_GameState = t.from;
    engine::Transform& rig = Find<game::FollowPlayer>().GetTransform();
    // The resting position is taken before the trigger, as the shake is detected by comparing with
    // it and must end exactly on it.
    const glm::vec3 rest = rig.LocalPosition();
    engine::Transform& bar = Menu().m_ProgressionBar->GetTransform();
    switch (t.trigger) {
        case Trigger::PlayerWin:
            RaisePlayerWin();
            break;
        case Trigger::PlayerLose:
            RaisePlayerLose();
            break;
        case Trigger::EndDunk:
            RaiseEndDunk(10.0f);
            break;
    }
    EXPECT_EQ(m.m_GameState, t.to);
    EXPECT_EQ(m.IsInvoking("FailSequence"), t.failScreenPending);
    EXPECT_EQ(m.IsInvoking("WinSequence"), t.winScreenPending);
    Frames(5);
    // Only a real failure shakes the camera rig.
    EXPECT_EQ(rig.LocalPosition() != rest, t.failScreenPending);
    Seconds(0.5);
    EXPECT_EQ(rig.LocalPosition(), rest);
    // Both finish-line events hide the progression bar, in every state.
    if (t.trigger != Trigger::EndDunk) {
        ExpectScale(bar, 0.0f);
    }
}

// In these rows a win leads to Endgame from any state, a loss counts only while the race is
// Started, and a dunk leads to Win and schedules the win screen. A loss after a win, or a second
// loss, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Triggers, StateMachine,
    ::testing::Values(
        Transition{GameState::Started, Trigger::PlayerWin, GameState::Endgame, false, false},
        Transition{GameState::PreStart, Trigger::PlayerWin, GameState::Endgame, false, false},
        Transition{GameState::Fail, Trigger::PlayerWin, GameState::Endgame, false, false},
        Transition{GameState::Started, Trigger::PlayerLose, GameState::Fail, true, false},
        Transition{GameState::PreStart, Trigger::PlayerLose, GameState::PreStart, false, false},
        Transition{GameState::Endgame, Trigger::PlayerLose, GameState::Endgame, false, false},
        Transition{GameState::Win, Trigger::PlayerLose, GameState::Win, false, false},
        Transition{GameState::Fail, Trigger::PlayerLose, GameState::Fail, false, false},
        Transition{GameState::Endgame, Trigger::EndDunk, GameState::Win, false, true},
        Transition{GameState::Started, Trigger::EndDunk, GameState::Win, false, true},
        Transition{GameState::PreStart, Trigger::EndDunk, GameState::Win, false, true}));

TEST_F(GameManagerTest, SecondLoseEventGivesNoSecondFailScreen) {
    ReachStartMenu();
    Manager().EnablePlay();
    RaisePlayerLose();
    // The second loss falls inside the first one's 1.5 s wait. Had it scheduled its own screen,
    // that would report 2 s after the first loss, well within the 3 s run below, and the list
    // would hold the fail lines twice.
    Seconds(0.5);
    RaisePlayerLose();
    calls.clear();
    Seconds(3.0);
    EXPECT_EQ(AnalyticsCalls(),
              (std::vector<std::string>{"app-events: event \"Level Failed\" Level=level1",
                                        "game-analytics: progression fail world01 level1"}));
}

// --- the fail and win sequences --------------------------------------------------------------

TEST_F(GameManagerTest, FailScreenFollowsOneAndAHalfSecondsAfterTheLostFinish) {
    ReachStartMenu();
    Manager().EnablePlay();
    RaisePlayerLose();
    // Drops the start report made by EnablePlay, so the first call to appear marks the frame of
    // the fail screen: 75 frames of 0.02 s are 1.5 s.
    calls.clear();
    EXPECT_EQ(FramesUntil([this] { return !AnalyticsCalls().empty(); }), 75);
    EXPECT_EQ(AnalyticsCalls(),
              (std::vector<std::string>{"app-events: event \"Level Failed\" Level=level1",
                                        "game-analytics: progression fail world01 level1"}));
    EXPECT_TRUE(Menu().m_RestartButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Menu().m_Background->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Menu().m_NextGameButton->GetGameObject().ActiveSelf());
}

TEST_F(GameManagerTest, WinWithSevenTrackCoinsAndThirtyBonusReportsAndBanksThirtySeven) {
    // Coins pass through two stages: 7 from the track and 30 from the dunk gather in m_LevelCoin
    // as 37, and only the win screen adds them to the saved 100, giving 137.
    WriteSave(1, 100, true);
    ReachStartMenu();
    GameManager& m = Manager();
    m.EnablePlay();
    for (int i = 0; i < 7; ++i)
        m.EarnMoney(1);
    EXPECT_EQ(ReadSave()->coin, 100);  // track coins are not banked until the win
    RaisePlayerWin();
    calls.clear();
    RaiseEndDunk(30.0f);
    EXPECT_EQ(m.m_LevelCoin, 37);
    // The dunk alone writes nothing. Until the win screen runs, the save still holds the old level
    // and the old total.
    EXPECT_EQ(ReadSave(), (game::PlayerData{1, 100, true}));
    // 0.75 s is 37.5 frames, so the call comes in the 38th, the first frame whose clock has
    // reached it.
    EXPECT_EQ(FramesUntil([this] { return !AnalyticsCalls().empty(); }), 38);  // 0.75 s
    EXPECT_EQ(
        AnalyticsCalls(),
        (std::vector<std::string>{"app-events: event \"Level Complete\" Level=level1",
                                  "game-analytics: progression complete world01 level1 score=37"}));
    EXPECT_TRUE(Menu().m_NextGameButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Menu().m_Background->GetGameObject().ActiveSelf());
    EXPECT_EQ(Menu().m_EarnedCoin->GetText(), "37");
    EXPECT_EQ(m.m_Level, 2);
    EXPECT_EQ(m.m_Coin, 137);
    EXPECT_EQ(m.m_LoadLevel, 2);
    // The new level and the new total are on record as soon as the win screen is up, before the
    // player asks for the next level.
    EXPECT_EQ(ReadSave(), (game::PlayerData{2, 137, true}));
}

TEST_F(GameManagerTest, NextLevelAsksForAnInterstitialWithTheNewNumberAndLoadsItsScene) {
    WriteSave(5, 0, true);
    ReachStartMenu("Level5");
    Manager().EnablePlay();
    RaisePlayerWin();
    RaiseEndDunk(40.0f);
    // One second takes the run past the 0.75 s win delay, so the level has already gone from 5 to
    // 6 when the next level is asked for. The advertisement request must carry that new number.
    Seconds(1.0);
    engine::LogCapture capture;
    Menu().StartNextLevel();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "interstitial for level 6 (Level_Start)"));
    EXPECT_EQ(AdLines().front(),
              "[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01");
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level2");  // level 6 starts the cycle at scene 2
    EXPECT_EQ(Manager().m_Level, 6);
    EXPECT_EQ(Manager().m_Coin, 40);
    EXPECT_EQ(Manager().m_LevelCoin, 0);
    EXPECT_EQ(Manager().m_GameState, GameState::PreStart);
}

TEST_F(GameManagerTest, EndDunkCoinsTruncateTowardZero) {
    struct Dunk {
        float coins;
        std::int32_t added;
    };
    for (const Dunk d : {Dunk{35.9f, 35}, Dunk{100.0f, 100}, Dunk{10.0f, 10}, Dunk{0.5f, 0}}) {
        // Each pass loads the level afresh, giving a new manager in its starting state. The preset
        // 3 shows that the dunk adds to the track coins instead of replacing them: 35.9 makes 38,
        // and 0.5 leaves 3.
        Load("Level1");
        Manager().m_LevelCoin = 3;
        RaiseEndDunk(d.coins);
        EXPECT_EQ(Manager().m_LevelCoin, 3 + d.added) << d.coins;
    }
}

TEST_F(GameManagerTest, FailingKeepsTheSavedTotalAndRestartReplaysTheSameLevel) {
    WriteSave(3, 50, true);
    ReachStartMenu("Level3");
    GameManager& m = Manager();
    m.EnablePlay();
    for (int i = 0; i < 4; ++i)
        m.EarnMoney(1);
    RaisePlayerLose();
    Seconds(1.5);
    // The 4 track coins are lost with the race: the save still holds 50, even after the fail
    // screen has come up.
    EXPECT_EQ(ReadSave(), (game::PlayerData{3, 50, true}));
    calls.clear();
    Menu().Restart();
    EXPECT_EQ(AnalyticsCalls(),
              (std::vector<std::string>{"app-events: event \"Level Reset\" Level=level3"}));
    EXPECT_EQ(AdLines().front(),
              "[info] Displayed Interstitial Ad :: Ad Unit ID = local-interstitial-01");
    // The reload replaces the manager, so m must not be used after this frame; the checks below
    // look the new one up through Manager().
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level3");
    EXPECT_EQ(Manager().m_Level, 3);
    EXPECT_EQ(Manager().m_Coin, 50);
    EXPECT_EQ(Manager().m_LevelCoin, 0);
}

TEST_F(GameManagerTest, StartUpSceneAsksForNoInterstitial) {
    // The capture opens before the scene loads, so that a request made at any point of the
    // start-up would be seen.
    engine::LogCapture capture;
    Load("Startup");
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level1");
    EXPECT_TRUE(AdLines().empty());
    EXPECT_FALSE(capture.Contains("interstitial"));
}

TEST_F(GameManagerTest, LevelAndCoinSumsStopAtInt32Max) {
    // Starts at the edge of the 32-bit range: the level cannot grow at all, and the total has room
    // for only 5 more coins before it must stop.
    WriteSave(kMax, kMax - 5, true);
    Load("Level1");
    GameManager& m = Manager();
    // The scene round holds for the largest level too: 2147483647 is 2147483645 past level 2,
    // which leaves 1 when divided by 4, so scene 3.
    EXPECT_EQ(m.m_LoadLevel, 3);
    m.EnablePlay();
    m.EarnMoney(kMax);
    m.EarnMoney(kMax);
    EXPECT_EQ(m.m_LevelCoin, kMax);
    RaisePlayerWin();
    // Ten thousand million does not fit in 32 bits, so the amount has to be limited before it
    // becomes an integer; a plain cast of such a float is undefined in C++.
    RaiseEndDunk(1e10f);
    EXPECT_EQ(m.m_LevelCoin, kMax);
    Seconds(1.0);
    EXPECT_EQ(m.m_Level, kMax);
    EXPECT_EQ(m.m_Coin, kMax);
    EXPECT_EQ(ReadSave(), (game::PlayerData{kMax, kMax, true}));
}

TEST_F(GameManagerTest, WithoutServicesALevelStillPlaysThroughWithWarnings) {
    // The services are taken out before the level loads, so its manager and menu never see them.
    // The fixture still owns the objects, so its recorder pointers stay valid.
    world.SetService<services::Services>(nullptr);
    engine::LogCapture capture;
    ReachStartMenu();
    Manager().EnablePlay();
    RaisePlayerLose();
    Seconds(1.5);
    EXPECT_TRUE(Menu().m_RestartButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no data folder"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no services installed"));
    Menu().Restart();
    Frames(1);
    EXPECT_EQ(scene().Name(), "Level1");
    // When the run has no store, ReadSave opens the temporary folder directly, so an empty result
    // means that no save was written there.
    EXPECT_FALSE(ReadSave().has_value());
}

// --- saves on a slow disk --------------------------------------------------------------------

// Slow enough that a save handed to the background writer is still under way when the test
// looks at the file, unless something waited for it.
class SlowDisk : public engine::platform::FileOps {
public:
    // The sleep comes before the real write, so during those 300 ms none of the new bytes are in
    // the file. It is real time, which stepping game frames does not shorten.
    ssize_t Write(int fd, const void* data, size_t size) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return FileOps::Write(fd, data, size);
    }
};
// The options pass only a pointer, so the object must outlive the services of each test; at
// namespace scope it does.
SlowDisk g_SlowDisk;

enum class Moment { Pause, Quit, NextScene };

class SaveOnASlowDisk : public GameFixture, public testing::WithParamInterface<Moment> {
protected:
    // SlowOptions is static because it runs to build the base class's argument, before any part of
    // the fixture exists.
    SaveOnASlowDisk() : GameFixture(SlowOptions()) {}
    static ServiceOptions SlowOptions() {
        ServiceOptions options;
        options.fileOps = &g_SlowDisk;
        return options;
    }
    // The file itself, not through the store (whose load waits for the writer).
    game::PlayerData OnDisk() const {
        // Reads the whole file as raw bytes; the empty braces stand for the end-of-stream
        // iterator. Nothing here waits, so the result is whatever has been written at this moment.
        std::ifstream in(temp.Path() / "playerinfo.dat", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return game::ReadSaveFile(bytes).data;
    }
};

// WriteSave flushes, so the file first holds haptics on. Turning them off hands over a second
// save, and the moment under test must not return until that one is written; otherwise the file
// would still say true.
TEST_P(SaveOnASlowDisk, TheGameWaitsForTheSaveWhenItMayBeStopped) {
    WriteSave(3, 50, true);
    ReachStartMenu();
    Menu().TurnHapticsOff();
    switch (GetParam()) {
        case Moment::Pause:
            services->SetPaused(true);
            break;
        case Moment::Quit:
            world.Quit();
            break;
        case Moment::NextScene:
            Load("Level2");
            // The new scene's manager must see the setting that was just changed, so its load may
            // not overtake the write still under way.
            EXPECT_FALSE(Manager().m_Haptics);
            break;
    }
    EXPECT_EQ(OnDisk(), (game::PlayerData{3, 50, false}));
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveOnASlowDisk,
                         testing::Values(Moment::Pause, Moment::Quit, Moment::NextScene),
                         [](const auto& paramInfo) {
                             switch (paramInfo.param) {
                                 case Moment::Pause:
                                     return "Pause";
                                 case Moment::Quit:
                                     return "Quit";
                                 case Moment::NextScene:
                                     // Leaves the switch for the last return, so the function
                                     // yields a name on every path.
                                     break;
                             }
                             return "NextScene";
                         });

}  // namespace
