/*
 * Plays the end of a level from crossing the end mark to the written save, with a single tap on
 * the power bar deciding the result. SetUp builds the level, the held ball, nine hoops and two
 * tails; the test then places the player by hand and runs frames until the next game state
 * arrives. The bar level at the tap picks the hoop, and the prize for that hoop joins the coins
 * already earned in the running total, the menu text and the save.
 */
#include "ball/end_hoop.h"
#include "ball/finish_fixture.h"
#include "ball/thrown_ball_controller.h"

namespace {

using finish_test::FinishFixture;
using game::GameState;

/// Level1 with its finish, power bar, hold detector, and a ball held by the player with nine
/// bonus hoops ahead of the end mark.
class WonLevelTest : public FinishFixture {
protected:
    void SetUp() override {
        LevelWithFinish();
        timing = &PowerBarTiming(1.0f);
        Hold();
        engine::GameObject& ballObject = Make("ThrowBall", &PlayerObject());
        ballObject.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.5f});
        ball = &Add<game::ThrownBallController>(ballObject);
        ball->m_Gravity = 10.0f;
        ball->m_ThrowSpeed = 8.0f;
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& o = Make("Bonus" + std::to_string(i));
            auto& hoop = Add<game::EndHoop>(o);
            engine::GameObject& aim = Make("Aim", &o);
            // Aim points stand two units apart, from z = 64 for hoop 0 to z = 80 for hoop 8, so
            // hoops[5] is at z = 74.
            aim.GetTransform().SetPosition({0.0f, 1.0f, 64.0f + 2.0f * i});
            hoop.m_HoopPos = &aim.GetTransform();
            engine::GameObject& effect = Make("Dunk", &o);
            // Starts inactive, so an active effect later proves that this hoop was hit.
            effect.SetActive(false);
            hoop.m_DunkParticle = &effect;
            ball->m_EndHoops.emplace_back(&hoop);
            hoops.push_back(&hoop);
        }
        for (const char* name : {"TailMedium", "TailStrong"}) {
            engine::GameObject& tail = Make(name, &ballObject);
            tail.SetActive(false);
            ball->m_Tails.emplace_back(&tail);
        }
    }

    game::TimingBarController* timing = nullptr;
    game::ThrownBallController* ball = nullptr;
    std::vector<game::EndHoop*> hoops;
};

TEST_F(WonLevelTest, FirstAcrossThenATapAtThreeQuartersLandsInTheSixthHoopAndWinsSeventyCoins) {
    Menu().StartLevel();
    PlayerObject().GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
    Frames(1);
    Manager().EarnMoney(7);  // coins picked up on the track
    PlayerObject().GetTransform().SetPosition({0.0f, 1.0f, kFinishZ + 0.5f});
    Frames(1);
    ASSERT_EQ(Manager().m_GameState, GameState::Endgame);

    // The bar comes up once the player has been carried to the end mark, then sweeps.
    ASSERT_GT(FramesUntil([&] { return timing->m_NormalizedBarLevel >= 0.74f; }), 0);
    // The wait ends in the first frame at 0.74 or more, so a tap right after it falls close to
    // 0.75.
    TapInFrame(1);
    ASSERT_GT(FramesUntil([&] { return Manager().m_GameState == GameState::Win; }), 0);
    EXPECT_TRUE(hoops[5]->m_DunkParticle->ActiveSelf());
    // 7 coins from the track plus 70 for the sixth hoop.
    EXPECT_EQ(Manager().m_LevelCoin, 77);

    Seconds(0.75 + kFrame);
    EXPECT_TRUE(Menu().m_NextGameButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Menu().m_EarnedCoin->GetText(), "77");
    // Level 1 is won, so the save already holds level 2, next to the new coin total and the
    // haptics flag.
    EXPECT_EQ(ReadSave(), (game::PlayerData{2, 77, true}));
}

}  // namespace
