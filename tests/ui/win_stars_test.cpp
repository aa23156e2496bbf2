// The stars a win is worth, by the bonus hoop the final throw reached.

#include <gtest/gtest.h>

#include "ui/win_stars.h"

namespace {

TEST(WinStars, BandsOfThreeHoopsGiveOneTwoAndThreeStars) {
    const int expected[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int hoop = 0; hoop < 9; ++hoop)
        EXPECT_EQ(game::WinStars::StarsForHoop(hoop), expected[hoop]) << "hoop index " << hoop;
}

}  // namespace
