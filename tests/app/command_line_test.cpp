// The command line as a player or a script meets it: bad flags are usage errors, not crashes,
// and the scene checker's exit code says whether the data is sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_hoophop.h"

namespace app_test {
namespace {

using testing::HasSubstr;

struct FlagCase {
    const char* name;
    const char* args;
    const char* message;
};

class BadFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(BadFlag, IsAUsageErrorNamingTheFlag) {
    const RunResult run = RunHoophop(GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlag,
    testing::Values(FlagCase{"NegativeFrames", "--frames -3", "--frames: must be a number greater than 0"},
                    FlagCase{"WordForSeconds", "--seconds abc", "--seconds: must be a number greater than 0"},
                    FlagCase{"UnknownBot", "--autoplay maybe", "--autoplay"},
                    FlagCase{"PowerAboveOne", "--power 2", "--power"},
                    FlagCase{"SecondsAndFrames", "--seconds 1 --frames 3", "excludes"},
                    FlagCase{"AtWithoutScreenshot", "--at 3", "--at"},
                    FlagCase{"UnknownFlag", "--no-such-flag", "no-such-flag"},
                    FlagCase{"MissingInputFile", "--input /no/such/file.json", "--input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, TheRepositorysScenesPassTheChecker) {
    const RunResult run = RunHoophop("--check-scenes");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLine, AMissingStartSceneIsAnErrorNotACrash) {
    const auto dir = FreshFolder("missing-scene");
    const RunResult run =
        RunHoophop("--headless --scene Level99 --frames 2 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("no scene named 'Level99'"));
}

TEST(CommandLine, EveryLoadWritesItsSceneNameToTheEngineLog) {
    const auto dir = FreshFolder("startup");
    const RunResult run = RunHoophop("--headless --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto log = ReadLines(dir / "logs" / "engine.log");
    const std::string all = [&] {
        std::string s;
        for (const auto& l : log)
            s += l + "\n";
        return s;
    }();
    EXPECT_THAT(all, HasSubstr("scene loaded: Startup"));
    EXPECT_THAT(all, HasSubstr("scene loaded: Level1"));
}

}  // namespace
}  // namespace app_test
