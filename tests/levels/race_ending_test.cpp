// How a race ends for the player: a lost one is over within seconds of the opponent's crossing
// and says by how much, with the run's coins given back in view; a won one says its lead.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ball/end_trigger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "ui/menu_script.h"

namespace levels_test {
namespace {

using game::GameState;

const engine::Text& TextAt(LevelRun& run, const std::string& path) {
    const engine::GameObject* object = run.World().GetScene().FindObject(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<engine::Text>();
}

/// The seconds a line such as "The blue runner was 3.1 s ahead." names.
float SecondsIn(const std::string& text, const char* format) {
    float seconds = -1.0f;
    EXPECT_EQ(std::sscanf(text.c_str(), format, &seconds), 1) << text;
    return seconds;
}

TEST(LostRace, IsOverSoonAfterTheOpponentCrossesAndSaysByHowMuch) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level1", PlayAndLean(0.0f)));
    const float finishZ =
        run.World().GetScene().FindFirst<game::EndTrigger>()->GetTransform().Position().z;
    const engine::Clock& clock = run.World().GetClock();
    double opponentAt = -1.0, playerAt = -1.0;
    float fastest = 1.0f;
    int coinsAtTheLine = 0;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (opponentAt < 0.0 && run.OpponentPosition().z > finishZ) opponentAt = clock.Time();
            if (run.Manager()->m_GameState == GameState::Started) {
                fastest = std::max(fastest, clock.TimeScale());
                coinsAtTheLine = run.Manager()->m_LevelCoin;
            } else if (run.Manager()->m_GameState == GameState::Fail && playerAt < 0.0) {
                playerAt = clock.Time();
                EXPECT_EQ(clock.TimeScale(), 1.0f) << "the normal pace is back at the crossing";
            }
            return run.Menu()->m_RestartButton->GetGameObject().ActiveSelf();
        },
        120.0));
    // The fail screen is up within 45 s of real time of a level that takes an upright runner
    // nearly a minute of race; the beaten stretch ran fast.
    EXPECT_LT(clock.UnscaledTime(), 45.0);
    EXPECT_GE(fastest, 2.5f);
    ASSERT_GT(opponentAt, 0.0);
    ASSERT_GT(playerAt, opponentAt);

    const float said = SecondsIn(TextAt(run, "Canvas/FailPanel/Message").GetText(),
                                 "The blue runner was %f s ahead.");
    EXPECT_NEAR(said, playerAt - opponentAt, 0.15);
    // An upright runner is beaten by far more than a close race's margin, and is told so.
    ASSERT_GT(said, 3.0f);
    EXPECT_EQ(TextAt(run, "Canvas/FailPanel/Ribbon/Title").GetText(), "TOO SLOW!");

    // The counter hands the run's coins back before a retry would, and the panel names them.
    run.Seconds(3.0);
    EXPECT_EQ(run.Menu()->m_CoinText->GetText(), std::to_string(run.Manager()->m_Coin));
    const engine::Text& lost = TextAt(run, "Canvas/FailPanel/CoinsLost");
    EXPECT_EQ(lost.GetGameObject().ActiveSelf(), coinsAtTheLine > 0);
    if (coinsAtTheLine > 0) {
        EXPECT_EQ(lost.GetText(), std::to_string(coinsAtTheLine) +
                                      (coinsAtTheLine == 1 ? " coin from this run is not kept."
                                                           : " coins from this run are not kept."));
    }
}

TEST(WonRace, SaysTheOpponentsLeadAtThePaceItKept) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level1", PlayAndLean(kGoodLean)));
    const float finishZ =
        run.World().GetScene().FindFirst<game::EndTrigger>()->GetTransform().Position().z;
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0));
    const double start = run.World().GetClock().Time();
    const float opponentFrom = run.OpponentPosition().z;
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Endgame; }, 60.0));
    const double raced = run.World().GetClock().Time() - start;
    const float behind = finishZ - run.OpponentPosition().z;
    const float pace = (run.OpponentPosition().z - opponentFrom) / static_cast<float>(raced);

    const float said = SecondsIn(TextAt(run, "Canvas/WinPanel/Margin").GetText(), "Won by %f s!");
    EXPECT_GT(said, 1.0f);
    EXPECT_NEAR(said, behind / pace, 0.1f);
}

}  // namespace
}  // namespace levels_test
