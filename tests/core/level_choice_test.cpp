#include "core/level_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/saturating.h"
#include "engine/log/log.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The three arguments in call order, then the scene expected for them.
struct Choice {
    std::int32_t level, maxLevel, randomStart, scene;
};

class LevelChoiceTable : public ::testing::TestWithParam<Choice> {};

// Past the maximum the scene is start + (level - max - 1) modulo (max - start + 1). With 5 and 2
// the cycle has 4 scenes: level 9 gives 2 + 3 % 4 = 5, and level 10 gives 2 + 4 % 4 = 2.
TEST_P(LevelChoiceTable, PicksTheScene) {
    const Choice c = GetParam();
    EXPECT_EQ(game::ChooseLevelScene(c.level, c.maxLevel, c.randomStart), c.scene)
        << "level " << c.level << ", max " << c.maxLevel << ", cycle from " << c.randomStart;
}

// With the designer defaults 5 and 2, levels 1..5 play once, then scenes 2..5 repeat.
INSTANTIATE_TEST_SUITE_P(Defaults, LevelChoiceTable,
                         ::testing::Values(Choice{1, 5, 2, 1}, Choice{2, 5, 2, 2},
                                           Choice{3, 5, 2, 3}, Choice{4, 5, 2, 4},
                                           Choice{5, 5, 2, 5}, Choice{6, 5, 2, 2},
                                           Choice{7, 5, 2, 3}, Choice{8, 5, 2, 4},
                                           Choice{9, 5, 2, 5}, Choice{10, 5, 2, 2},
                                           Choice{11, 5, 2, 3}));

// For the largest level with 5 and 2, 2147483641 % 4 is 1, so the scene is 3. The table also fixes
// that levels of zero and below are returned as they are, not raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Edges, LevelChoiceTable,
    ::testing::Values(
        // The cycle of one scene: every level past the maximum plays it.
        Choice{6, 5, 5, 5}, Choice{1000, 5, 5, 5},
        // A cycle from 1 takes scene 1 back in.
        Choice{6, 5, 1, 1}, Choice{7, 5, 1, 2}, Choice{10, 5, 1, 5}, Choice{11, 5, 1, 1},
        // At and below the maximum, the level is the scene, whatever it is.
        Choice{0, 5, 2, 0}, Choice{-3, 5, 2, -3},
        // The far end of int32: no overflow in the difference or the cycle length.
        Choice{kMax, 5, 2, 3}, Choice{kMax, kMax, 1, kMax}, Choice{kMax, kMax - 1, 1, 1}));

TEST(LevelChoice, CycleOutsideTheLevelsLogsAnErrorAndPlaysTheLastScene) {
    struct Slip {
        std::int32_t maxLevel, randomStart;
    };
    // The starts lie just below, just above and far below 1..5. For kMin the cycle length wouldn't
    // fit in int32, so the start must be checked before it is used in such a sum.
    for (const Slip s : {Slip{5, 0}, Slip{5, 6}, Slip{5, -4}, Slip{5, kMin}}) {
        // A new capture for each slip, so an error logged for an earlier one can't satisfy the
        // check.
        engine::LogCapture capture;
        EXPECT_EQ(game::ChooseLevelScene(9, s.maxLevel, s.randomStart), s.maxLevel)
            << "cycle from " << s.randomStart;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "m_RandomStartLevel"));
    }
}

TEST(LevelChoice, SceneNamesHaveNoLeadingZerosOrSeparator) {
    EXPECT_EQ(game::LevelSceneName(1), "Level1");
    EXPECT_EQ(game::LevelSceneName(10), "Level10");
    EXPECT_EQ(game::LevelSceneName(kMax), "Level2147483647");
}

TEST(Saturating, SumsStopAtTheLimits) {
    struct Sum {
        std::int32_t a, b, expected;
    };
    // Signed overflow is undefined in C++, so the limit has to be detected without relying on a
    // wrapped sum. kMax + kMin fits and must come out exactly as -1.
    for (const Sum s :
         {Sum{7, 30, 37}, Sum{kMax, 1, kMax}, Sum{kMax - 5, 37, kMax}, Sum{kMax, kMax, kMax},
          Sum{kMin, -1, kMin}, Sum{kMax, kMin, -1}, Sum{-5, 3, -2}})
        EXPECT_EQ(game::SaturatingAdd(s.a, s.b), s.expected) << s.a << " + " << s.b;
}

TEST(Saturating, FloatsTruncateTowardZeroAndStopAtTheLimits) {
    struct Cut {
        float value;
        std::int32_t expected;
    };
    // Casting a float outside the int32 range is undefined, so the range is tested first. A float
    // can't hold 2147483647; the nearest value is 2147483648, already one too large. NaN fails
    // every ordered comparison and needs its own path to 0.
    for (const Cut c : {Cut{35.9f, 35}, Cut{100.0f, 100}, Cut{0.99f, 0}, Cut{-2.5f, -2},
                        Cut{3e9f, kMax}, Cut{2147483648.0f, kMax}, Cut{-3e9f, kMin},
                        Cut{std::numeric_limits<float>::infinity(), kMax}, Cut{std::nanf(""), 0}})
        EXPECT_EQ(game::TruncateToInt32(c.value), c.expected) << c.value;
}

}  // namespace

namespace {

struct Played {
    const char* scene;
    std::int32_t level;  // the save's
    std::int32_t shown;
};

// Scenes 1..10, the cycle from 2: level 14 plays scene 5.
class LevelPlayedTable : public ::testing::TestWithParam<Played> {};

TEST_P(LevelPlayedTable, IsTheSavesLevelOnlyInTheSceneItWouldLoad) {
    const Played c = GetParam();
    EXPECT_EQ(game::LevelPlayedIn(c.scene, c.level, 10, 2), c.shown)
        << c.scene << " on a save at level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelPlayedTable,
    ::testing::Values(Played{"Level1", 1, 1}, Played{"Level5", 14, 14},
                      // Started straight in a scene the save would not have loaded.
                      Played{"Level3", 1, 3}, Played{"Level5", 13, 5}, Played{"Level1", 14, 1},
                      // Not a level scene: the save's level stands.
                      Played{"Startup", 4, 4}, Played{"Level", 4, 4}, Played{"Level0", 4, 4},
                      Played{"Level3b", 4, 4}, Played{"Level99999999999", 4, 4}));

}  // namespace
