// A race in the real program allocates nothing once it is under way: every list a race fills has
// its room by frame 300, and the save file its writer and buffers before the race. The
// allocation counter is preloaded into hoophop, and the allocations of frames 300 to 1,300 are
// the difference of a run stopped at each: start-up and exit cancel out, and the counts repeat
// exactly from run to run.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "run_hoophop.h"

namespace app_test {
namespace {

struct Race {
    const char* name;
    const char* autoplay;
    /// The level played; empty for the one a new player starts on.
    const char* scene = "";
};

std::string Arguments(const Race& race) {
    return fmt::format("--autoplay {}{}{}", race.autoplay, *race.scene ? " --scene " : "",
                       race.scene);
}

void PrintTo(const Race& race, std::ostream* out) {
    *out << Arguments(race);
}

class RaceAllocationTest : public testing::TestWithParam<Race> {
protected:
    /// Every heap allocation of a bot run stopped after `frames` frames; none when the counter
    /// wrote nothing (the run's output is then part of the failure).
    static std::optional<long> AllocationsOfARun(const Race& race, int frames) {
        // The same folder for every run: a path of another length may take another allocation.
        const auto dir = FreshFolder(fmt::format("race-allocations-{}", race.name));
        const auto counted = dir / "allocations";
        const RunResult run = RunCommand(
            fmt::format("HOOP_ALLOC_COUNT_FILE='{}' LD_PRELOAD='{}' '{}' --headless {} --seed 1 "
                        "--data-dir '{}' --frames {}",
                        counted.string(), HOOP_ALLOC_COUNT_LIB, HOOPHOP_BIN, Arguments(race),
                        (dir / "data").string(), frames));
        std::ifstream in(counted);
        std::string word;
        long count = -1;
        if (!(in >> word >> count) || word != "allocations" || count < 0) {
            ADD_FAILURE() << "no allocation count after " << frames << " frames; the run said:\n"
                          << run.output;
            return std::nullopt;
        }
        return count;
    }
};

TEST_P(RaceAllocationTest, FramesThreeHundredToThirteenHundredAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator takes malloc over, so a preloaded counter "
                    "cannot see the program's allocations";
#endif
    const Race race = GetParam();
    const auto warm = AllocationsOfARun(race, 300);
    const auto later = AllocationsOfARun(race, 1300);
    ASSERT_TRUE(warm && later);
    EXPECT_EQ(*later - *warm, 0) << *later - *warm << " heap allocations in frames 300 to 1,300 "
                                 << "of the bot's race (" << Arguments(race)
                                 << " --seed 1); LD_PRELOAD the counter and break on malloc "
                                 << "after frame 300 to see where";
}

INSTANTIATE_TEST_SUITE_P(BotRaces, RaceAllocationTest,
                         testing::Values(Race{"Won", "win"}, Race{"Lost", "lose"},
                                         // Its first coin, and so the first save into the
                                         // empty data folder, comes after frame 300.
                                         Race{"FirstSaveMidRace", "lose", "Level3"}),
                         [](const testing::TestParamInfo<Race>& race) { return race.param.name; });

}  // namespace
}  // namespace app_test
