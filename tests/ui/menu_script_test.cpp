/*
 * Drives the menu script in a game brought to its start menu, calling its methods directly or
 * through a button's events. Frames are stepped between calls, and the tests read back scale,
 * position, active state, icon, recorded haptics and what was written to disk. Animated elements
 * are sampled part way as well as at the end, so the order and length of the waits matter. State
 * the menu picks up at start, such as a save or the audio switches, has to be set before the start
 * menu is reached.
 */
#include "ui/menu_script.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/present/ui/button.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;
using engine::platform::HapticKind;
using Felt = engine::platform::RecordingHaptics::Felt;

// SetUp has already reached the menu by the time a test body runs, so a save written there comes
// too late for the menu's start. Tests that need one use a fixture without this SetUp.
class MenuTest : public GameFixture {
protected:
    // After the start menu and its animations, so they do not overlap the test's own.
    void SetUp() override {
        ReachStartMenu();
        Seconds(0.5);
    }
    // Reads x alone, which is enough to follow a uniform scale; tests that care about all three
    // axes compare the whole vector.
    static float ScaleOf(const engine::RectTransform& r) { return r.GetTransform().LocalScale().x; }
};

TEST_F(MenuTest, ButtonInitActivatesAnElementDropsItToZeroAndPopsItBackWithAnOvershoot) {
    engine::RectTransform& next = *Menu().m_NextGameButton;
    ASSERT_FALSE(next.GetGameObject().ActiveSelf());
    // Starting from full size shows that the zero read below was set by the call and not left over
    // from the scene.
    ASSERT_EQ(ScaleOf(next), 1.0f);
    Menu().ButtonInit(next);
    EXPECT_TRUE(next.GetGameObject().ActiveSelf());
    // No frame has run yet, so ButtonInit itself must zero the scale; otherwise the element could
    // be drawn at full size before the pop.
    EXPECT_EQ(next.GetTransform().LocalScale(), glm::vec3(0.0f));
    float peak = 0.0f;
    // Sampled every frame because the overshoot is brief: the final scale alone would look the
    // same for a curve that never passed 1. The pop must also have settled by the fifteenth frame.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        peak = std::max(peak, ScaleOf(next));
    }
    EXPECT_GT(peak, 1.01f);  // back-out overshoots, then settles
    EXPECT_NEAR(ScaleOf(next), 1.0f, 1e-4f);
}

TEST_F(MenuTest, ButtonDisableShrinksToZeroAndLeavesTheElementActive) {
    engine::RectTransform& play = *Menu().m_PlayButton;
    // Activated by hand so that the last check means something: active before the shrink and still
    // active after it.
    play.GetGameObject().SetActive(true);
    Menu().ButtonDisable(play);
    Frames(2);
    EXPECT_GT(ScaleOf(play), 1.0f);  // back-in swells before it shrinks
    Seconds(0.3);
    EXPECT_NEAR(ScaleOf(play), 0.0f, 1e-4f);
    EXPECT_TRUE(play.GetGameObject().ActiveSelf());
}

TEST_F(MenuTest, HideRightAfterShowWinsOverTheUnfinishedPopIn) {
    engine::RectTransform& bar = *Menu().m_ProgressionBar;
    Menu().ButtonInit(bar);
    // Five frames is a third of what the pop-in test allows, so the hide begins while the show is
    // still running.
    Frames(5);
    Menu().ButtonDisable(bar);
    // Long enough for a surviving pop-in to finish too; if it still wrote the scale, the bar would
    // end near 1 instead of 0.
    Seconds(0.4);
    EXPECT_NEAR(ScaleOf(bar), 0.0f, 1e-4f);
}

TEST_F(MenuTest, PressThenReleaseLeavesFullSizeAndOnePulse) {
    engine::RectTransform& play = *Menu().m_PlayButton;
    // Drops whatever was felt on the way to the menu, since the check below compares the whole
    // list.
    feltHaptics->Clear();
    Menu().ButtonPress(play);
    EXPECT_EQ(play.GetTransform().LocalScale(), glm::vec3(0.8f));
    Menu().ButtonRelease(play);
    EXPECT_EQ(play.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(feltHaptics->Pulses(), (std::vector<Felt>{{HapticKind::RigidImpact, false}}));
}

TEST_F(MenuTest, VibrationButtonSlidesInToCanvasZeroAndOutThenDeactivates) {
    engine::RectTransform& button = *Menu().m_VibrateButton;
    Menu().VibrationButtonInit();
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    EXPECT_EQ(button.m_AnchoredPosition.x, -300.0f);
    Seconds(0.45);
    EXPECT_NEAR(button.WorldPosition().x, 0.0f, 0.01f);
    Menu().StartLevel();  // the play button slides it out
    // This wait and the two frames after it bracket the end of the slide: still active at 0.44 s,
    // inactive just after. Deactivating at the start of the slide would fail the first check.
    Seconds(0.44);
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
    EXPECT_NEAR(button.WorldPosition().x, -300.0f, 0.01f);
}

TEST_F(MenuTest, VibrationTogglePulsesWarningThenSilencesAndSuccessBringsItBack) {
    game::MenuScript& menu = Menu();
    feltHaptics->Clear();
    // The warning has to be played before haptics go off and the success after they come back on,
    // or the recorder would miss them. The press in between leaves no entry.
    menu.SetVibration();
    EXPECT_EQ(menu.m_VibrateImage->m_Sprite, menu.m_VibrateNot);
    EXPECT_FALSE(services->GetHaptics().IsEnabled());
    EXPECT_EQ(ReadSave(), (game::PlayerData{1, 0, false}));
    menu.ButtonPress(*menu.m_PlayButton);  // silenced
    menu.SetVibration();
    EXPECT_EQ(menu.m_VibrateImage->m_Sprite, menu.m_Vibrate);
    EXPECT_EQ(ReadSave(), (game::PlayerData{1, 0, true}));
    EXPECT_EQ(feltHaptics->Pulses(),
              (std::vector<Felt>{{HapticKind::Warning, true}, {HapticKind::Success, true}}));
}

}  // namespace

namespace {

// Adds no SetUp, so each test can write its save before the menu starts.
class MenuSavedHapticsTest : public core_test::GameFixture {};

TEST_F(MenuSavedHapticsTest, StartHookFollowsASavedOffAndLeavesASavedOnAlone) {
    struct Case {
        bool saved;
        bool switchBefore;
        const char* icon;
        bool switchAfter;
    };
    // With haptics on nothing is touched: the scene's icon stays and so does the switch, even
    // one that something else turned off.
    for (const Case c :
         {Case{false, true, "vibrate-off", false}, Case{true, false, "vibrate-on", false},
          Case{true, true, "vibrate-on", true}}) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", switch " << c.switchBefore);
        // Both the save and the switch must be in place before ReachStartMenu, which runs the
        // start hook. In the second case, saved on with the switch off, the icon reads on while
        // the switch stays off.
        WriteSave(3, 40, c.saved);
        services->GetHaptics().SetEnabled(c.switchBefore);
        ReachStartMenu();
        EXPECT_EQ(Menu().m_VibrateImage->m_Sprite.name, c.icon);
        EXPECT_EQ(services->GetHaptics().IsEnabled(), c.switchAfter);
    }
}

TEST_F(MenuSavedHapticsTest, WithHapticsSavedOffNothingIsFeltUntilTheToggleTurnsThemOn) {
    WriteSave(2, 15, false);
    ReachStartMenu();
    feltHaptics->Clear();
    game::MenuScript& menu = Menu();
    menu.ButtonPress(*menu.m_PlayButton);
    menu.ButtonRelease(*menu.m_PlayButton);
    menu.StartLevel();  // the race start's own pulse is silenced too
    EXPECT_EQ(Manager().m_GameState, game::GameState::Started);
    EXPECT_TRUE(feltHaptics->Pulses().empty());

    menu.SetVibration();
    // The list holds the success alone, so the press, the release and the race start added nothing
    // while haptics were off.
    EXPECT_EQ(feltHaptics->Pulses(), (std::vector<Felt>{{HapticKind::Success, true}}));
    EXPECT_EQ(menu.m_VibrateImage->m_Sprite, menu.m_Vibrate);
    EXPECT_EQ(ReadSave(), (game::PlayerData{2, 15, true}));
}

}  // namespace

namespace {

TEST_F(MenuTest, PlayButtonWiredByNamePressesReleasesAndStartsTheRace) {
    game::MenuScript& menu = Menu();
    engine::RectTransform& play = *menu.m_PlayButton;
    auto& button = *play.GetGameObject().AddComponent<engine::Button>();
    // Each binding is a target, a method name and an argument. The name is a plain string the
    // compiler can't check against the script, so a renamed method would show up here at run time.
    button.m_OnPointerDown = {{&menu, "ButtonPress", &play}};
    button.m_OnPointerUp = {{&menu, "ButtonRelease", &play}};
    button.m_OnClick = {{&menu, "StartLevel", nullptr}};
    feltHaptics->Clear();
    button.PointerDown();
    EXPECT_EQ(play.GetTransform().LocalScale(), glm::vec3(0.8f));
    button.PointerUp();
    EXPECT_EQ(play.GetTransform().LocalScale(), glm::vec3(1.0f));
    button.Click();
    EXPECT_EQ(Manager().m_GameState, game::GameState::Started);
    // The press's pulse, then the race start's.
    EXPECT_EQ(feltHaptics->Pulses(), (std::vector<Felt>{{HapticKind::RigidImpact, false},
                                                        {HapticKind::RigidImpact, false}}));
}

}  // namespace

namespace {

// The sound and music switches beside the vibration button.
class MenuSoundSwitchTest : public core_test::GameFixture {
protected:
    engine::audio::Audio& Audio() { return services->GetAudio(); }
    nlohmann::json SettingsFile() {
        // Without the flush the read could race the background write and see the old choices.
        services->Writer().Flush();  // the switches are written in the background
        std::ifstream in(temp.Path() / "settings.json");
        // With exceptions off, a missing or malformed file gives a discarded value instead of
        // throwing here; indexing that value by key then throws and fails the test.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(MenuSoundSwitchTest, EachSwitchFlipsItsIconAndItsChannelAndSavesBothChoices) {
    // Member pointers let one body run for both switches. The other key is checked as well, so a
    // tap that changed or dropped its neighbour's choice is caught.
    struct Case {
        const char* name;
        void (game::MenuScript::*tap)();
        engine::Ref<engine::Image> game::MenuScript::*image;
        const char* offIcon;
        const char* onIcon;
        bool (engine::audio::Audio::*enabled)() const;
        const char* key;
        const char* otherKey;
    };
    for (const Case& c :
         {Case{"sound", &game::MenuScript::SetSound, &game::MenuScript::m_SoundImage, "sound-off",
               "sound-on", &engine::audio::Audio::SoundEnabled, "sound", "music"},
          Case{"music", &game::MenuScript::SetMusic, &game::MenuScript::m_MusicImage, "music-off",
               "music-on", &engine::audio::Audio::MusicEnabled, "music", "sound"}}) {
        SCOPED_TRACE(c.name);
        // The second pass expects sound to be on, which holds because the first pass tapped it off
        // and on again.
        ReachStartMenu();
        game::MenuScript& menu = Menu();
        (menu.*c.tap)();
        EXPECT_EQ((menu.*c.image)->m_Sprite.name, c.offIcon);
        EXPECT_FALSE((Audio().*c.enabled)());
        EXPECT_EQ(SettingsFile()[c.key], false);
        EXPECT_EQ(SettingsFile()[c.otherKey], true);
        (menu.*c.tap)();
        EXPECT_EQ((menu.*c.image)->m_Sprite.name, c.onIcon);
        EXPECT_TRUE((Audio().*c.enabled)());
        EXPECT_EQ(SettingsFile()[c.key], true);
    }
    // The save file is none the wiser.
    EXPECT_EQ(ReadSave(), std::nullopt);
}

TEST_F(MenuSoundSwitchTest, ANewLevelShowsTheSwitchesAsTheAudioHasThem) {
    // Set before the menu exists, so the icon can be right only if the start reads the audio
    // state; music is left on as the contrast.
    Audio().SetSoundEnabled(false);
    ReachStartMenu();
    EXPECT_EQ(Menu().m_SoundImage->m_Sprite.name, "sound-off");
    EXPECT_EQ(Menu().m_MusicImage->m_Sprite.name, "music-on");
    // Tapping it now turns the sound back on.
    Menu().SetSound();
    EXPECT_TRUE(Audio().SoundEnabled());
}

TEST_F(MenuSoundSwitchTest, TheSwitchesSlideInWithTheStartMenuAndOutWithThePlayButton) {
    ReachStartMenu();
    game::MenuScript& menu = Menu();
    for (engine::RectTransform* button : {menu.m_SoundButton.Get(), menu.m_MusicButton.Get()}) {
        EXPECT_TRUE(button->GetGameObject().ActiveSelf());
        // Takes the absolute value because only the distance still to go matters here, not the
        // side it comes from.
        EXPECT_GT(std::abs(button->WorldPosition().x), 1.0f);  // still on its way in
    }
    Seconds(0.45);
    for (engine::RectTransform* button : {menu.m_SoundButton.Get(), menu.m_MusicButton.Get()})
        EXPECT_NEAR(button->WorldPosition().x, 0.0f, 0.01f);
    menu.StartLevel();
    Seconds(0.44);
    EXPECT_TRUE(menu.m_SoundButton->GetGameObject().ActiveSelf());
    Frames(2);
    for (engine::RectTransform* button : {menu.m_SoundButton.Get(), menu.m_MusicButton.Get()}) {
        EXPECT_FALSE(button->GetGameObject().ActiveSelf());
        EXPECT_NEAR(button->WorldPosition().x, -300.0f, 0.01f);
    }
}

}  // namespace
