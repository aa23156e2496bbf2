#include "ball/timing_bar_controller.h"

#include "ball/finish_fixture.h"

namespace {

using finish_test::FinishFixture;
using game::GameState;

/// Frames of 1/16 s and sweeps of 1/4 s, both exact in binary, so that the level lands on
/// quarters and the turns fall on whole frames.
constexpr float kDt = 0.0625f;
constexpr float kSweep = 0.25f;

class TimingBarTest : public FinishFixture {
protected:
    TimingBarTest() {
        game::TimingBarController::OnBarSet.Add(this, [this](float p) { powers.push_back(p); });
    }
    ~TimingBarTest() override { game::TimingBarController::OnBarSet.Remove(this); }
    void SetUp() override { NewLevel(); }
    /// A fresh Level1 with the finish, the power bar's timing and the hold detector.
    void NewLevel() {
        LevelWithFinish();
        timing = &PowerBarTiming(kSweep);
        Hold();
        powers.clear();
        Frames(1, kDt);  // the first sweep step reads this frame length
    }
    /// What the finish line does after the player's carry: show the bar and start it.
    void StartBar() {
        Menu().ButtonInit(PowerBar());
        timing->InitiateTiming();
    }
    float MaskHeight() const { return timing->m_BarMask->LocalRect().size.y; }

    game::TimingBarController* timing = nullptr;
    std::vector<float> powers;
};

TEST_F(TimingBarTest, SweepIsATriangleWaveThatShowsExactlyOneAndZeroAtItsTurns) {
    StartBar();
    EXPECT_EQ(timing->m_InitialBarHeight, kMaskHeight);
    std::vector<float> shown{timing->m_NormalizedBarLevel};
    for (int i = 0; i < 10; ++i) {
        Frames(1, kDt);
        shown.push_back(timing->m_NormalizedBarLevel);
        EXPECT_FLOAT_EQ(MaskHeight(), kMaskHeight * shown.back());
    }
    EXPECT_EQ(shown,
              (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f}));
}

TEST_F(TimingBarTest, StartedByTheFinishLinesDelayedCallTheBarIsEmptyInItsFirstFrame) {
    auto* finish = scene().FindFirst<game::EndTrigger>();
    ASSERT_NE(finish, nullptr);
    finish->Invoke("InitiateBar", 0.0f);
    std::vector<float> shown;
    for (int i = 0; i < 3; ++i) {
        Frames(1, kDt);
        shown.push_back(timing->m_NormalizedBarLevel);
    }
    EXPECT_EQ(shown, (std::vector<float>{0, 0.25f, 0.5f}));
}

TEST_F(TimingBarTest, TapAnnouncesTheLevelOnScreen) {
    // A touch is read before this frame's sweep step, so it gets the level the last frame drew.
    struct Case {
        int tapFrame;
        float power;
    };
    for (const Case c :
         {Case{1, 0.0f}, Case{3, 0.5f}, Case{5, 1.0f}, Case{7, 0.5f}, Case{9, 0.0f}}) {
        SCOPED_TRACE(c.tapFrame);
        NewLevel();
        Manager().m_GameState = GameState::Endgame;
        StartBar();
        TapInFrame(c.tapFrame, kDt);
        Frames(c.tapFrame, kDt);
        EXPECT_EQ(powers, std::vector<float>{c.power});
    }
}

TEST_F(TimingBarTest, TouchesOutsideTheEndPhaseChangeNothingAndALaterOneStillCounts) {
    StartBar();
    for (GameState state :
         {GameState::PreStart, GameState::Started, GameState::Fail, GameState::Win}) {
        Manager().m_GameState = state;
        TapInFrame(1, kDt);
        Frames(2, kDt);
    }
    EXPECT_TRUE(powers.empty());
    EXPECT_FALSE(timing->m_Touched);
    // Eight frames later the sweep is back at 0 and still running.
    EXPECT_EQ(timing->m_NormalizedBarLevel, 0.0f);
    Frames(1, kDt);
    EXPECT_EQ(timing->m_NormalizedBarLevel, 0.25f);

    Manager().m_GameState = GameState::Endgame;
    TapInFrame(1, kDt);
    Frames(1, kDt);
    EXPECT_EQ(powers, std::vector<float>{0.25f});
}

TEST_F(TimingBarTest, OnlyTheFirstTapSetsThePowerAndTheFrozenBarShrinksHalfASecondLater) {
    Manager().m_GameState = GameState::Endgame;
    StartBar();
    Frames(2, kDt);
    TapInFrame(1, kDt);
    Frames(1, kDt);
    ASSERT_EQ(powers, std::vector<float>{0.5f});
    Seconds(0.45);
    EXPECT_EQ(timing->m_NormalizedBarLevel, 0.5f);  // frozen, not sweeping
    EXPECT_FLOAT_EQ(MaskHeight(), kMaskHeight * 0.5f);
    EXPECT_EQ(PowerBar().GetTransform().LocalScale(), glm::vec3(1.0f));
    TapInFrame(1);
    Seconds(0.4);
    EXPECT_EQ(powers, std::vector<float>{0.5f});
    EXPECT_NEAR(PowerBar().GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(timing->m_NormalizedBarLevel, 0.5f);
}

TEST_F(TimingBarTest, EnablingAgainRereadsTheMaskHeight) {
    StartBar();
    Frames(2, kDt);
    timing->SetEnabled(false);
    timing->m_BarMask->m_SizeDelta.y = 300.0f;
    timing->SetEnabled(true);
    EXPECT_EQ(timing->m_InitialBarHeight, 300.0f);
}

TEST_F(TimingBarTest, ASweepWithoutLengthTurnsOncePerFrameInsteadOfHanging) {
    engine::LogCapture log;
    timing->m_BarFillTime = 0.0f;
    StartBar();
    std::vector<float> shown;
    for (int i = 0; i < 4; ++i) {
        Frames(1, kDt);
        shown.push_back(timing->m_NormalizedBarLevel);
    }
    EXPECT_EQ(shown, (std::vector<float>{0, 1, 0, 1}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "m_BarFillTime"));
}

}  // namespace
