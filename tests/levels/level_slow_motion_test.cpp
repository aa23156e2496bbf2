// Level7's slow stretch before the big hoop: the race slows down for the player only while it
// is inside, and no scene after it inherits the slow clock.

#include <gtest/gtest.h>

#include "camera/slow_motion_zone.h"
#include "engine/scene/scene.h"
#include "level/game_manager.h"
#include "levels/level_run.h"

namespace levels_test {
namespace {

using game::GameState;

TEST(LevelSlowMotion, TheRaceSlowsWhileThePlayerIsInTheStretchAndSpeedsUpAfter) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level7", PlayAndLean(kGoodLean)));
    const auto* zone = run.World().GetScene().FindFirst<game::SlowMotionZone>();
    ASSERT_NE(zone, nullptr);
    const engine::Clock& clock = run.World().GetClock();
    float slowest = 1.0f;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            // The opponent is behind: nothing it does reaches the clock before the player does.
            if (!zone->Slowed()) {
                EXPECT_EQ(clock.TimeScale(), 1.0f);
            }
            return zone->Slowed();
        },
        60.0));
    const double in = clock.UnscaledTime();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            slowest = std::min(slowest, clock.TimeScale());
            return !zone->Slowed();
        },
        20.0));
    EXPECT_NEAR(slowest, 0.3f, 1e-4f);
    // About ten units at a third of the speed: well over a second of real time.
    EXPECT_GT(clock.UnscaledTime() - in, 2.0);
    run.Seconds(0.5);
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    run.RunUntil([&] { return run.Manager()->m_GameState != GameState::Started; }, 30.0);
    EXPECT_EQ(run.Manager()->m_GameState, GameState::Endgame);
}

TEST(LevelSlowMotion, LeavingTheSceneInsideTheStretchRestoresTheClock) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level7", PlayAndLean(kGoodLean)));
    const auto* zone = run.World().GetScene().FindFirst<game::SlowMotionZone>();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return zone->Slowed(); }, 60.0));
    run.Seconds(0.5);
    ASSERT_LT(run.World().GetClock().TimeScale(), 1.0f);
    run.World().LoadScene("Level1");
    run.Frames(2);
    EXPECT_EQ(run.World().GetScene().Name(), "Level1");
    EXPECT_EQ(run.World().GetClock().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace levels_test
