/*
 * Moves the two runners across a finish line by setting their positions, then checks which events
 * are raised and how the end of the level plays out over time. The usual step is to set the game
 * state, place both runners and run one frame, since a crossing counts only while the race is
 * started. The event strings collected by the fixture show who finished and in what order. The
 * longer tests then let time pass and compare the camera, end field, power bar and confetti with
 * the poses and durations the fixture defines.
 */
#include "ball/end_trigger.h"

#include <glm/gtc/quaternion.hpp>

#include "ball/finish_fixture.h"
#include "camera/follow_player.h"
#include "engine/scene/euler.h"

namespace {

using finish_test::FinishFixture;
using game::GameState;

class EndTriggerTest : public FinishFixture {
protected:
    // Sets only the positions, so a crossing is noticed in the next frame. The opponent is skipped
    // when the manager has no reference to it, which the cases without an opponent rely on.
    void Place(float playerZ, float opponentZ) {
        PlayerObject().GetTransform().SetPosition({1.0f, 2.0f, playerZ});
        if (game::OpponentMovement* opponent = Manager().OpponentMovement.Get())
            opponent->GetTransform().SetPosition({-1.0f, 2.0f, opponentZ});
    }
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions the tolerance of 1e-5 allows about half a degree of
    // difference.
    static bool SameRotation(const glm::quat& a, const glm::quat& b) {
        return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
    }
};

// These must match the fixture's recorded text character for character. A win and a loss of the
// player differ only in the event name.
const std::string kWin = "PlayerWin 2,0,60 1";
const std::string kLose = "PlayerLose 2,0,60 1";
const std::string kOpponent = "OpponentWin -2,0,62 1";

TEST_F(EndTriggerTest, FinishCheckDecidesByStrictlyGreaterZOnceAndOnlyDuringTheRace) {
    enum class Opponent { Present, Destroyed, Absent };
    struct Frame {
        GameState state;
        float player, opponent;
    };
    struct Case {
        const char* name;
        Opponent opponent;
        std::vector<Frame> frames;
        std::vector<std::string> events;
    };
    constexpr GameState S = GameState::Started;
    constexpr float F = kFinishZ;
    // The smallest float above the line. Paired with the case exactly on the line, it tells a
    // strict comparison from one that accepts equality.
    const float justPast = std::nextafter(F, 100.0f);
    // In the case where the opponent is first, frame one raises the opponent's win, the player at
    // 45 and then exactly on the line raises nothing, 51 raises the loss, and the last frame adds
    // nothing. When both are at 51 in one frame, only the player's win appears, even with the
    // opponent still beyond the line a frame later. Frames before the start use nothing up: the
    // first started frame still reports the win.
    const std::vector<Case> cases = {
        {"on the line is not across", Opponent::Present, {{S, F, F}, {S, F, F}}, {}},
        {"just past the line", Opponent::Present, {{S, F, F}, {S, justPast, F}}, {kWin}},
        {"both in one frame: the player", Opponent::Present, {{S, 51, 51}, {S, 51, 60}}, {kWin}},
        {"opponent first, then the player",
         Opponent::Present,
         {{S, 40, 51}, {S, 45, 55}, {S, F, 60}, {S, 51, 60}, {S, 60, 60}},
         {kOpponent, kLose}},
        {"a destroyed opponent is not examined",
         Opponent::Destroyed,
         {{S, 40, 60}, {S, 51, 60}},
         {kWin}},
        {"no opponent in the level", Opponent::Absent, {{S, 40, 60}, {S, 51, 60}}, {kWin}},
        {"beyond the line before the race",
         Opponent::Present,
         {{GameState::PreStart, 60, 60}, {GameState::PreStart, 60, 60}, {S, 60, 60}},
         {kWin}},
        {"nothing after the player's crossing",
         Opponent::Present,
         {{S, 51, 0}, {S, 40, 0}, {S, 40, 60}, {S, 60, 60}},
         {kWin}},
        {"outside the race nobody crosses",
         Opponent::Present,
         {{GameState::Endgame, 60, 60}, {GameState::Fail, 60, 60}, {GameState::Win, 60, 60}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWithFinish();
        // Each case gets a fresh level, and the shared event list is cleared after building it so
        // that earlier cases leave nothing behind.
        events.clear();
        if (c.opponent == Opponent::Destroyed) {
            scene().Destroy(OpponentObject());
            // The extra frame lets the destruction take effect before the first frame under test.
            // The absent case differs: the object stays in the scene and only the manager's
            // reference is emptied.
            Frames(1);
        } else if (c.opponent == Opponent::Absent) {
            Manager().OpponentMovement.Reset();
        }
        for (const Frame& f : c.frames) {
            // Handlers move the state on (Endgame, Fail); each frame sets the one it tests.
            Manager().m_GameState = f.state;
            Place(f.player, f.opponent);
            Frames(1);
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(EndTriggerTest, WonRaceSlidesTheEndFieldTurnsTheCameraThenShowsTheBarAndConfetti) {
    Finish finish = LevelWithFinish();
    game::TimingBarController& timing = PowerBarTiming();
    Manager().m_GameState = GameState::Started;
    Frames(1);
    Place(51, 40);
    Frames(1);
    ASSERT_EQ(events, std::vector<std::string>{kWin});
    EXPECT_EQ(Manager().m_GameState, GameState::Endgame);
    EXPECT_FALSE(Manager().Cam->CanFollow());

    // The camera's move is shorter than the slide of the end field, so at this moment the camera
    // is in place while the bar and confetti must still be hidden.
    Seconds(kCameraMoveTime);
    EXPECT_NEAR(glm::distance(CameraRig().Position(), kCameraWin), 0.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(CameraRig().Rotation(), engine::EulerToQuat(kCameraWinAngles)));
    // The bar and the confetti wait for the player to be carried to the end mark.
    EXPECT_FALSE(PowerBar().GetGameObject().ActiveSelf());
    EXPECT_FALSE(finish.playerConfetti->ActiveSelf());

    // Waits out the rest of the slide, plus one frame so that what follows its end has run as
    // well.
    Seconds(kPlayerMoveTime - kCameraMoveTime + kFrame);
    const glm::vec3 field = finish.endField->GetTransform().Position();
    EXPECT_NEAR(field.x, kEndFieldX, 1e-4f);
    EXPECT_EQ(field.y, kEndFieldStart.y);  // along world x only
    EXPECT_EQ(field.z, kEndFieldStart.z);
    EXPECT_TRUE(PowerBar().GetGameObject().ActiveSelf());
    EXPECT_TRUE(finish.playerConfetti->ActiveSelf());
    EXPECT_FALSE(finish.opponentConfetti->ActiveSelf());
    Frames(3);
    EXPECT_GT(timing.m_NormalizedBarLevel, 0.0f);  // the sweep has started
}

TEST_F(EndTriggerTest, LostRaceFollowsOnAfterTheOpponentThenTurnsTheCameraToTheLosePose) {
    Finish finish = LevelWithFinish();
    PowerBarTiming();
    Manager().m_GameState = GameState::Started;
    Frames(1);
    Place(40, 51);
    Frames(1);
    ASSERT_EQ(events, std::vector<std::string>{kOpponent});
    // The opponent's win ends nothing for the player: the race and the camera go on.
    EXPECT_EQ(Manager().m_GameState, GameState::Started);
    EXPECT_TRUE(Manager().Cam->CanFollow());
    // The opponent's confetti appears after the same delay while the race is still running, so the
    // player's later crossing can still be counted, now as a loss.
    Seconds(kPlayerMoveTime + kFrame);
    EXPECT_TRUE(finish.opponentConfetti->ActiveSelf());

    Place(51, 60);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{kOpponent, kLose}));
    EXPECT_EQ(Manager().m_GameState, GameState::Fail);
    EXPECT_FALSE(Manager().Cam->CanFollow());
    Seconds(1.0);
    EXPECT_NEAR(glm::distance(CameraRig().Position(), kCameraLose), 0.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(CameraRig().Rotation(), engine::EulerToQuat(kCameraLoseAngles)));
    // A loss leaves the end field exactly where it began; the slide, the bar and the player's
    // confetti belong to a win.
    EXPECT_EQ(finish.endField->GetTransform().Position(), kEndFieldStart);
    EXPECT_FALSE(PowerBar().GetGameObject().ActiveSelf());
    EXPECT_FALSE(finish.playerConfetti->ActiveSelf());
}

TEST_F(EndTriggerTest, WithNobodyListeningTheWinStillRunsAndTheEndMarkIsNotRead) {
    Finish finish = LevelWithFinish();
    PowerBarTiming();
    // Takes away the fixture's own handler, then disables the three components that listen too.
    // The handler count is asserted to be zero because the rest of the test means nothing if one
    // remains.
    game::EndTrigger::OnPlayerWin.Remove(this);
    // Their handlers leave the channel when disabled.
    Manager().SetEnabled(false);
    Manager().Player->SetEnabled(false);
    Manager().OpponentMovement->SetEnabled(false);
    ASSERT_EQ(game::EndTrigger::OnPlayerWin.HandlerCount(), 0u);
    // The end mark is needed only to tell listeners where to go. With none, a null mark must not
    // be read, which the absence of a logged error naming the field confirms.
    finish.trigger->m_PlayerEndPosition = nullptr;
    Manager().m_GameState = GameState::Started;
    Frames(1);

    engine::LogCapture log;
    Place(51, 40);
    Frames(1);
    EXPECT_TRUE(finish.trigger->m_LevelEnded);
    EXPECT_FALSE(Manager().Cam->CanFollow());
    Seconds(kPlayerMoveTime + kFrame);
    EXPECT_NEAR(finish.endField->GetTransform().Position().x, kEndFieldX, 1e-4f);
    EXPECT_NEAR(glm::distance(CameraRig().Position(), kCameraWin), 0.0f, 1e-3f);
    EXPECT_TRUE(PowerBar().GetGameObject().ActiveSelf());
    EXPECT_TRUE(finish.playerConfetti->ActiveSelf());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "m_PlayerEndPosition"));
}

}  // namespace
