// Level1 as it ships: loaded from its scene file and raced through the touch path, the way a
// player's fingers reach it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "camera/follow_player.h"
#include "core/save_store.h"
#include "engine/physics/rigidbody.h"
#include "engine/present/animator.h"
#include "engine/present/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "runners/collider_hit_reaction.h"
#include "runners/lean_stumble.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "ui/coin_popups.h"
#include "ui/coin_ticker.h"
#include "ui/first_run_hint.h"
#include "ui/menu_script.h"
#include "ui/pause_menu.h"

namespace levels_test {
namespace {

using engine::platform::HapticKind;
using game::GameState;

/// Canvas points of the buttons on the 540 x 960 screen, as laid out in GameCanvas.
constexpr glm::vec2 kRetryButton{0.5f, 480.0f / 1920.0f};
constexpr glm::vec2 kNextButton{0.5f, 590.0f / 1920.0f};
constexpr glm::vec2 kVibrateButton{100.0f / 1080.0f, 1785.0f / 1920.0f};
/// A tap on the power bar may land anywhere: the bar listens to every new touch.
constexpr glm::vec2 kAnywhere{0.5f, 0.6f};

/// What the race looked like when the finish line decided it for the player.
struct Outcome {
    GameState state = GameState::PreStart;
    double raceSeconds = 0.0;
    /// Game time at which the opponent first stood beyond the line; < 0 when it never did.
    double opponentCrossedAt = -1.0;
    double playerCrossedAt = -1.0;
    glm::vec3 player{0.0f};
    glm::vec3 opponent{0.0f};
};

class Level1Test : public ::testing::Test {
protected:
    void Begin(engine::ScriptedInput script, std::uint64_t seed = 7) {
        ASSERT_TRUE(run.Start("Level1", std::move(script), seed));
        const game::EndTrigger* finish = run.World().GetScene().FindFirst<game::EndTrigger>();
        ASSERT_NE(finish, nullptr);
        finishZ = finish->GetTransform().Position().z;
    }

    /// Runs from the start menu until the race is no longer on (at most 90 s).
    Outcome Race() {
        Outcome o;
        const bool started =
            run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0);
        EXPECT_TRUE(started) << "the play button did not start the race";
        const double start = run.World().GetClock().Time();
        run.RunUntil(
            [&] {
                const double now = run.World().GetClock().Time();
                if (o.opponentCrossedAt < 0 && run.OpponentPosition().z > finishZ)
                    o.opponentCrossedAt = now;
                if (o.playerCrossedAt < 0 && run.PlayerPosition().z > finishZ) {
                    o.playerCrossedAt = now;
                    o.player = run.PlayerPosition();
                    o.opponent = run.OpponentPosition();
                }
                return run.Manager()->m_GameState != GameState::Started;
            },
            90.0);
        o.state = run.Manager()->m_GameState;
        o.raceSeconds = run.World().GetClock().Time() - start;
        return o;
    }

    const engine::GameObject& Object(const std::string& path) {
        const engine::GameObject* o = run.World().GetScene().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    LevelRun run;
    float finishZ = 0.0f;
};

TEST_F(Level1Test, APlayerWhoLeansDunksCollectsCoinsAndBeatsARacingOpponentClearly) {
    Begin(PlayAndLean(kGoodLean));
    const Outcome o = Race();

    ASSERT_EQ(o.state, GameState::Endgame) << "the race ended without the player winning";
    EXPECT_GE(o.raceSeconds, 20.0);
    EXPECT_LE(o.raceSeconds, 40.0);
    EXPECT_LT(o.opponentCrossedAt, 0.0) << "the opponent crossed first";
    // The opponent raced: well down the track, yet a clear distance behind.
    EXPECT_GT(o.opponent.z, 0.6f * finishZ);
    EXPECT_LT(o.opponent.z, finishZ - 20.0f);
    // Bounces never push sideways: both runners finish in their own lanes.
    EXPECT_NEAR(o.player.x, -1.2f, 0.05f);
    EXPECT_NEAR(o.opponent.x, 1.2f, 0.05f);

    EXPECT_GE(run.BrokenHoops("L"), 4);
    EXPECT_GE(run.BrokenHoops("R"), 3) << "the opponent's ball dunks too";

    const int coinsLeft = run.ActiveChildren("Coins");
    EXPECT_GE(run.Manager()->m_LevelCoin, 25);
    EXPECT_EQ(run.Manager()->m_LevelCoin + coinsLeft, 30) << "every coin counted once";
}

TEST_F(Level1Test, ADunkHidesTheCarriedBallPulsesAndHandsTheBallBackASecondLater) {
    Begin(PlayAndLean(kGoodLean));
    const engine::GameObject& ball = Object("Player/Model/Hips/Torso/BallHolder/Ball");
    ASSERT_TRUE(run.RunUntil([&] { return run.BrokenHoops("L") == 1; }, 15.0));
    const double dunkedAt = run.World().GetClock().Time();
    ASSERT_FALSE(ball.ActiveSelf()) << "the ball that went through the hoop is still carried";
    EXPECT_EQ(run.Pulses(HapticKind::HeavyImpact), 1);

    ASSERT_TRUE(run.RunUntil([&] { return ball.ActiveSelf(); }, 2.0));
    EXPECT_NEAR(run.World().GetClock().Time() - dunkedAt, 1.0, 0.05);
}

TEST_F(Level1Test, APlayerWhoNeverLeansLosesAndRetriesTheSameLevel) {
    Begin(PlayAndLean(0.0f));
    const Outcome o = Race();

    ASSERT_EQ(o.state, GameState::Fail);
    ASSERT_GT(o.opponentCrossedAt, 0.0);
    EXPECT_LT(o.opponentCrossedAt + 5.0, o.playerCrossedAt) << "the opponent won clearly";
    EXPECT_GE(run.BrokenHoops("L"), 4) << "an upright runner still dunks";

    // The camera rig glides to its lose pose for 1.5 s, steadily one way sideways; the loss's
    // shake shows as the glide turning back and forth in its first half second, and neither
    // holds the other back.
    const engine::Transform& rig = run.Manager()->Cam->GetTransform();
    int turns = 0;
    float widestStep = 0.0f;
    glm::vec3 last = rig.Position();
    float lastStepX = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        run.Frames(1);
        const glm::vec3 step = rig.Position() - last;
        if (frame < 30 && step.x * lastStepX < 0.0f) ++turns;
        if (step.x != 0.0f) lastStepX = step.x;
        widestStep = std::max(widestStep, glm::length(step));
        last = rig.Position();
    }
    EXPECT_GE(turns, 4) << "the rig's sideways glide never wobbled";
    EXPECT_LT(widestStep, 1.0f) << "the rig jumped: the glide waited for the shake";
    run.Seconds(1.0);
    EXPECT_EQ(rig.Position(), Object("Finish/CameraLose").GetTransform().Position())
        << "the glide ends on its pose";

    // The opponent has walked to its end mark and dances; the fail screen follows.
    const auto* dance = run.Opponent()->m_Animator.Get();
    ASSERT_NE(dance, nullptr);
    EXPECT_EQ(dance->CurrentState(), "Dance");
    EXPECT_TRUE(Object("Canvas/FailPanel").ActiveSelf());
    EXPECT_TRUE(Object("Canvas/Background").ActiveSelf());
    EXPECT_TRUE(Object("Finish/OpponentConfetti").ActiveSelf());
    EXPECT_FALSE(Object("Finish/PlayerConfetti").ActiveSelf());

    run.Taps().TapNextFrame(kRetryButton);
    run.Seconds(0.5);
    EXPECT_EQ(run.World().GetScene().Name(), "Level1");
    const auto calls = run.AnalyticsCalls();
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "app-events: event \"Level Failed\" Level=level1"),
        calls.end());
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "app-events: event \"Level Reset\" Level=level1"),
        calls.end());
}

TEST_F(Level1Test, AWonRaceEndsWithTheThrowIntoTheHoopThePowerChoseAndTheNextLevel) {
    Begin(PlayAndLean(kGoodLean));
    ASSERT_EQ(Race().state, GameState::Endgame);

    // The end field has slid into the throw's plane by the time the bar sweeps.
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.72f; }, 5.0));
    EXPECT_NEAR(Object("Finish/EndField").GetTransform().Position().x, 0.0f, 1e-3f);
    run.Taps().TapNextFrame(kAnywhere);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Win; }, 5.0));

    // 0.72 to 0.8 is the sixth hoop and 70 coins on top of the track's.
    const int trackCoins = 30 - run.ActiveChildren("Coins");
    EXPECT_TRUE(Object("Finish/EndField/Hoop5/DunkEffect").ActiveSelf());
    EXPECT_FALSE(Object("Finish/EndField/Hoop4/DunkEffect").ActiveSelf());
    EXPECT_EQ(run.Manager()->m_LevelCoin, trackCoins + 70);

    run.Seconds(1.0);
    EXPECT_TRUE(Object("Canvas/WinPanel").ActiveSelf());
    EXPECT_EQ(run.Menu()->m_EarnedCoin->GetText(), std::to_string(trackCoins + 70));
    const game::SaveLoad saved = game::SaveStore::ForRun(run.World())->Load();
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(saved.data.level, 2);
    EXPECT_EQ(saved.data.coin, trackCoins + 70);
    // Every coin and the landing asked for a save of unchanged values; only the first save of
    // this fresh install and the level-up reach the disk, with settings.json taking the level's
    // first stars.
    const auto writes = run.Services().Writer().GetCounts();
    EXPECT_GE(writes.requested, static_cast<std::uint64_t>(trackCoins + 2));
    EXPECT_EQ(writes.written, 3u);

    run.Taps().TapNextFrame(kNextButton);
    run.Seconds(0.5);
    EXPECT_EQ(run.World().GetScene().Name(), "Level2");
}

// A tap on a button belongs to the button: pausing and resuming while the bar sweeps must leave
// the bar sweeping, and only a tap on the game itself stops it.
TEST_F(Level1Test, PausingAndResumingDuringThePowerBarNeitherStopsTheBarNorThrows) {
    Begin(PlayAndLean(kGoodLean));
    ASSERT_EQ(Race().state, GameState::Endgame);
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.3f; }, 5.0));
    const game::PauseMenu* pause = run.World().GetScene().FindFirst<game::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    const auto tapOn = [&](const std::string& path) {
        const auto* element = Object(path).GetComponent<engine::RectTransform>();
        const auto* canvas = Object("Canvas").GetComponent<engine::Canvas>();
        run.Taps().TapNextFrame(element->CanvasRect().Center() * canvas->ScaleFactor() /
                                LevelRun::kScreen);
        run.Frames(10);
    };

    tapOn("Canvas/PauseButton");
    ASSERT_TRUE(pause->Showing());
    tapOn("Canvas/PauseOverlay/Panel/ResumeButton");
    ASSERT_FALSE(pause->Showing());
    run.Seconds(0.3);
    EXPECT_FALSE(bar->m_Touched) << "a button's tap stopped the bar";
    EXPECT_EQ(run.Manager()->m_GameState, GameState::Endgame);

    run.Taps().TapNextFrame(kAnywhere);
    run.Frames(2);
    EXPECT_TRUE(bar->m_Touched);
}

TEST_F(Level1Test, TheThrownBallIsPushedDownThroughTheRingOfItsHoop) {
    // The held ball is a trigger that turns solid as it arrives, in the same call as its push.
    Begin(PlayAndLean(kGoodLean));
    ASSERT_EQ(Race().state, GameState::Endgame);
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.72f; }, 5.0));
    run.Taps().TapNextFrame(kAnywhere);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Win; }, 5.0));

    const engine::Transform& ball =
        run.World().GetScene().FindFirst<game::ThrownBallController>()->GetTransform();
    const glm::vec3 ring = Object("Finish/EndField/Hoop5/Hoop/Ring").GetTransform().Position();
    ASSERT_LT(std::abs(ball.Position().z - ring.z), 0.1f) << "arrived at the ring";
    // Let go, it moves as the push says, down and back toward the board, not on at the speed
    // it flew in with (which would carry it on beyond the ring).
    const auto* body = ball.GetGameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return !body->IsKinematic(); }, 1.0));
    run.Seconds(0.02);
    EXPECT_LT(body->Velocity().y, -16.0f);
    EXPECT_LT(body->Velocity().z, -8.0f);
    // A unit below the ring it is still under the ring's rim (radius 0.65), on the board's side.
    ASSERT_TRUE(run.RunUntil([&] { return ball.Position().y < ring.y - 1.0f; }, 1.0));
    EXPECT_LT(ball.Position().z, ring.z);
    EXPECT_GT(ball.Position().z, ring.z - 0.65f)
        << "came down at z " << ball.Position().z << ", the ring is at " << ring.z;
}

TEST_F(Level1Test, EachRunnersDroppedBallFallsWithItsPushInsteadOfPoppingOutOfItsRunner) {
    // The opponent drops its ball as it wins, the player as it loses; each is let go inside its
    // own runner's capsule.
    Begin(PlayAndLean(0.0f));
    for (const char* runner : {"Opponent", "Player"}) {
        SCOPED_TRACE(runner);
        const engine::GameObject& ball =
            Object(std::string(runner) + "/Model/Hips/Torso/BallHolder/Ball");
        auto* body = ball.GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(run.RunUntil([&] { return ball.GetTransform().Parent() == nullptr; }, 90.0));
        ASSERT_TRUE(run.RunUntil([&] { return body->Velocity() != glm::vec3(0.0f); }, 0.1));
        // One step of (0, -400, -400) N and gravity.
        const float h = run.World().GetClock().FixedDeltaTime();
        const float pushed = 400.0f * h / body->Mass();
        EXPECT_NEAR(body->Velocity().y, -pushed - 9.81f * h, 0.05f);
        EXPECT_NEAR(body->Velocity().z, -pushed, 0.05f);
    }
}

TEST_F(Level1Test, TheVibrationButtonSwitchesHapticsOffAndShowsItsOtherIcon) {
    engine::ScriptedInput script;
    script.Tap(1.0, 0, kVibrateButton);
    Begin(std::move(script));
    run.Seconds(1.5);
    EXPECT_FALSE(run.Manager()->m_Haptics);
    const game::MenuScript* menu = run.Menu();
    EXPECT_EQ(menu->m_VibrateImage->m_Sprite, menu->m_VibrateNot);
    EXPECT_EQ(run.Manager()->m_GameState, GameState::PreStart) << "the tap started nothing else";
    const game::SaveLoad saved = game::SaveStore::ForRun(run.World())->Load();
    ASSERT_TRUE(saved.Loaded());
    EXPECT_FALSE(saved.data.haptics);
}

TEST_F(Level1Test, EachCoinRisesAsAPlusOneTicksIntoTheCounterAndTheWinScreenSplitsTheTotal) {
    Begin(PlayAndLean(kGoodLean));
    const auto* popups = run.World().GetScene().FindFirst<game::CoinPopups>();
    const auto* ticker = Object("Canvas/CoinCounter").GetComponent<game::CoinTicker>();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(ticker, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_LevelCoin == 1; }, 20.0));
    EXPECT_EQ(popups->Rising(), 1) << "the first coin raised no +1";

    ASSERT_EQ(Race().state, GameState::Endgame);
    run.Seconds(1.0);  // no coin lies beyond the finish line
    EXPECT_EQ(popups->Rising(), 0) << "a +1 stayed on screen";
    EXPECT_EQ(ticker->Shown(), run.Manager()->m_LevelCoin) << "the counter did not tick up";
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.5f; }, 5.0));
    run.Taps().TapNextFrame(kAnywhere);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Win; }, 5.0));
    run.Seconds(2.5);
    const int trackCoins = 30 - run.ActiveChildren("Coins");
    const int total = run.Manager()->m_LevelCoin;
    EXPECT_EQ(Object("Canvas/WinPanel/TrackCoins/Value").GetComponent<engine::Text>()->GetText(),
              fmt::format("+{}", trackCoins));
    EXPECT_EQ(Object("Canvas/WinPanel/ThrowBonus/Value").GetComponent<engine::Text>()->GetText(),
              fmt::format("+{}", total - trackCoins));
    EXPECT_EQ(run.Menu()->m_EarnedCoin->GetText(), std::to_string(total));
    EXPECT_EQ(ticker->Shown(), total) << "the counter did not count the bonus in";
}

TEST_F(Level1Test, TheFirstLevelsHandShowsTheSlideUntilTheFirstGoodLean) {
    Begin(PlayAndLean(kGoodLean, 3.0));
    const auto* hint = run.World().GetScene().FindFirst<game::FirstRunHint>();
    ASSERT_NE(hint, nullptr);
    run.Seconds(0.8);
    EXPECT_FALSE(hint->Showing()) << "the hand covers the start menu";
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 2.0));
    run.Frames(2);
    EXPECT_TRUE(hint->Showing());
    ASSERT_TRUE(run.RunUntil([&] { return hint->Learned(); }, 3.0)) << "a good lean kept the hand";
    EXPECT_FALSE(Object("Canvas/HintHand").ActiveSelf());
}

TEST(LaterLevels, ShowNoHand) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level1", PlayAndLean(0.0f)));
    run.Manager()->m_Level = 2;
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 2.0));
    run.Seconds(1.0);
    EXPECT_FALSE(run.World().GetScene().FindFirst<game::FirstRunHint>()->Showing());
}

// A lean close to flat throws the runner almost level: each hop is a few centimetres at most, yet
// every landing must throw it again or it comes to rest on a tile for good.
class SteepLeanTest : public ::testing::TestWithParam<int> {};

TEST_P(SteepLeanTest, KeepsBouncingForwardAndReachesTheFinish) {
    const int degrees = GetParam();
    LevelRun run;
    // The slide turns the runner 100 degrees per screen width, so the finger starts near the
    // left edge; it rests at the end of its slide for a few frames so the whole slide counts.
    engine::ScriptedInput script;
    script.Tap(1.0, 0, kPlayButton);
    const glm::vec2 edge{0.05f, kSlideStart.y};
    script.Down(1.6, 0, edge)
        .Move(1.7, 0, edge + glm::vec2(static_cast<float>(degrees) / 100.0f, 0.0f))
        .Up(1.9, 0);
    ASSERT_TRUE(run.Start("Level1", std::move(script)));
    // The game straightens a runner held this far over; here the bounce itself is on trial.
    run.Player()->GetGameObject().GetComponent<game::LeanStumble>()->SetEnabled(false);
    const game::EndTrigger* finish = run.World().GetScene().FindFirst<game::EndTrigger>();
    ASSERT_NE(finish, nullptr);
    const float finishZ = finish->GetTransform().Position().z;
    run.Seconds(2.5);  // started, leaned, and the finger lifted
    ASSERT_EQ(run.Manager()->m_GameState, GameState::Started);
    EXPECT_NEAR(run.Player()->GetTransform().EulerAngles().x, static_cast<float>(degrees), 0.5f);

    int bounces = 0;
    run.Player()->m_ColliderHitReaction->OnHit.Add(&bounces, [&bounces] { ++bounces; });
    const double from = run.World().GetClock().Time();
    const float fromZ = run.PlayerPosition().z;
    run.Seconds(3.0);
    const double rate = bounces / (run.World().GetClock().Time() - from);
    EXPECT_GT(rate, 2.0) << bounces << " bounces";
    EXPECT_GT(run.PlayerPosition().z, fromZ + 10.0f) << "the bounces carry it forward";

    EXPECT_TRUE(run.RunUntil([&] { return run.PlayerPosition().z > finishZ; }, 60.0))
        << "stalled at z " << run.PlayerPosition().z << " of " << finishZ;
    run.Player()->m_ColliderHitReaction->OnHit.Remove(&bounces);
}

INSTANTIATE_TEST_SUITE_P(Level1, SteepLeanTest, ::testing::Range(80, 89),
                         [](const auto& paramInfo) {
                             return std::to_string(paramInfo.param) + "Degrees";
                         });

// No mouse, no finger: Tab and Enter start the race, a held arrow leans, Space stops the bar,
// and the start screen's hint speaks of the keys once one is pressed.
TEST_F(Level1Test, AWholeLevelIsWonWithTheKeysAlone) {
    engine::ScriptedInput keys;
    keys.KeyPress(1.5, engine::Key::Tab).KeyPress(1.7, engine::Key::Return);
    // Half a width a second for 0.7 s: the same good lean as the finger's slide.
    keys.KeyDown(2.2, engine::Key::Right).KeyUp(2.9, engine::Key::Right);
    Begin(std::move(keys));
    const engine::Text* hint = Object("Canvas/PlayButton/Hint").GetComponent<engine::Text>();
    ASSERT_NE(hint, nullptr);
    run.Seconds(1.4);
    const std::string fingerHint = hint->GetText();
    run.Seconds(0.2);
    EXPECT_NE(hint->GetText(), fingerHint);
    EXPECT_NE(hint->GetText().find("Tab, Enter"), std::string::npos) << hint->GetText();

    ASSERT_EQ(Race().state, GameState::Endgame) << "the held arrow did not lean the runner";
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.72f; }, 5.0));
    run.Taps().PressKeyNextFrame(engine::Key::Space);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Win; }, 5.0));
    EXPECT_TRUE(Object("Finish/EndField/Hoop5/DunkEffect").ActiveSelf());
}

// A designer's run started straight in a later level: the labels name the level being played,
// not the one the fresh save would have loaded.
TEST(LevelLabel, FollowsTheLevelSceneTheRunStartedIn) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level3", engine::ScriptedInput{}));
    run.Seconds(1.0);
    ASSERT_EQ(run.Manager()->m_Level, 1);
    const engine::Text* label = run.Menu()->m_LevelText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Level 3");
}

}  // namespace
}  // namespace levels_test
