// Every level scene raced twice through the touch path: a player who leans well must win
// clearly and one who never leans must lose, or the level is not a race.

#include <gtest/gtest.h>

#include <string>

#include "ball/end_trigger.h"
#include "engine/scene/scene.h"
#include "level/game_manager.h"
#include "levels/level_run.h"

namespace levels_test {
namespace {

using game::GameState;

struct RaceCase {
    std::string level;
    float slide;
    GameState outcome;
};

std::string CaseName(const ::testing::TestParamInfo<RaceCase>& info) {
    return info.param.level + (info.param.slide > 0.0f ? "_LeaningWins" : "_UprightLoses");
}

class LevelRaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(LevelRaceTest, TheLeanDecidesTheRace) {
    const RaceCase& c = GetParam();
    LevelRun run;
    ASSERT_TRUE(run.Start(c.level, PlayAndLean(c.slide)));
    const game::EndTrigger* finish = run.World().GetScene().FindFirst<game::EndTrigger>();
    ASSERT_NE(finish, nullptr);
    const float finishZ = finish->GetTransform().Position().z;

    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0));
    const double start = run.World().GetClock().Time();
    double opponentAt = -1.0;
    run.RunUntil(
        [&] {
            if (opponentAt < 0.0 && run.OpponentPosition().z > finishZ)
                opponentAt = run.World().GetClock().Time() - start;
            return run.Manager()->m_GameState != GameState::Started;
        },
        100.0);
    const double playerAt = run.World().GetClock().Time() - start;

    ASSERT_EQ(run.Manager()->m_GameState, c.outcome);
    // A race worth watching: a good player is done in under 40 s, ahead by more than a
    // bounce or two (the later levels are close), and one who never leans is beaten clearly.
    if (c.outcome == GameState::Endgame) {
        EXPECT_LT(playerAt, 40.0);
        EXPECT_LT(run.OpponentPosition().z, finishZ - 8.0f) << "the opponent was too close";
    } else {
        ASSERT_GT(opponentAt, 0.0);
        EXPECT_LT(opponentAt, 50.0) << "the opponent stalled";
        EXPECT_GT(playerAt - opponentAt, 8.0);
    }
    // Both runners kept dunking through the whole track.
    EXPECT_GE(run.BrokenHoops("L"), run.Hoops("L") - 1);
    EXPECT_GE(run.BrokenHoops("R"), run.Hoops("R") / 2);
}

std::vector<RaceCase> AllLevels() {
    std::vector<RaceCase> cases;
    for (int n = 1; n <= 10; ++n) {
        const std::string level = "Level" + std::to_string(n);
        cases.push_back({level, kGoodLean, GameState::Endgame});
        cases.push_back({level, 0.0f, GameState::Fail});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRaceTest, ::testing::ValuesIn(AllLevels()), CaseName);

/// Where both runners are after `seconds` of a leaning run of Level1 with `seed`.
std::pair<glm::vec3, glm::vec3> RunnersAfter(double seconds, std::uint64_t seed) {
    LevelRun run;
    EXPECT_TRUE(run.Start("Level1", PlayAndLean(kGoodLean), seed));
    run.Seconds(seconds);
    return {run.PlayerPosition(), run.OpponentPosition()};
}

TEST(LevelDeterminism, TheSameSeedAndTouchesGiveTheSameRunnersToTheLastBit) {
    const auto first = RunnersAfter(20.0, 42);
    const auto second = RunnersAfter(20.0, 42);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // The seed is what the opponent's leans come from: another one sends it elsewhere.
    const auto other = RunnersAfter(20.0, 43);
    EXPECT_NE(first.second, other.second);
}

}  // namespace
}  // namespace levels_test
