#include "sound/coin_chime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CoinChime, CoinsCloseTogetherClimbTheScaleAndAPauseStartsAgain) {
    struct Case {
        double at;
        int semitones;
    };
    // A run of four, a pause, a run that climbs past the top and stays there, then a clock
    // that went back (a new world).
    const Case cases[] = {{1.0, 0},  {1.2, 2},  {1.5, 4},  {2.05, 5}, {2.8, 0},  {2.9, 2},
                          {3.0, 4},  {3.1, 5},  {3.2, 7},  {3.3, 9},  {3.4, 11}, {3.5, 12},
                          {3.6, 14}, {3.7, 16}, {3.8, 16}, {0.5, 0},  {0.6, 2}};
    game::CoinChime chime;
    for (const Case& c : cases)
        EXPECT_NEAR(chime.Next(c.at), std::exp2(c.semitones / 12.0), 1e-5) << "coin at " << c.at;
}

}  // namespace
