// The command line as a player or a script meets it: bad flags are usage errors, not crashes,
// and the scene checker's exit code says whether the data is sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "run_hoophop.h"

namespace app_test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Each test here starts the built game as a child process and judges it by its exit code and by
// what it printed or logged. RunHoophop takes only the flags, while RunCommand takes a whole shell
// line, for runs that need an environment variable in front of the program. The expected codes are
// 2 for a command line that is refused, 1 for content or a scene that turns out bad, and 0
// otherwise. Tests that write files do so in a folder from FreshFolder under a name of their own,
// so they do not depend on each other's order.
struct FlagCase {
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    const char* args;
    // Only a part of the output, so a row can pin the full wording or just the flag's name.
    const char* message;
};

class BadFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(BadFlag, IsAUsageErrorNamingTheFlag) {
    const RunResult run = RunHoophop(GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The match is on the start of the whole output, so nothing may be printed ahead of the error.
    EXPECT_THAT(run.output, testing::StartsWith("hoophop: "));
    EXPECT_THAT(run.output, HasSubstr(GetParam().message));
}

// The rows expecting "excludes" combine flags that are refused for appearing together. 8x8 has the
// right form but is below the accepted size, and gets the same message as a malformed size.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlag,
    testing::Values(
        FlagCase{"NegativeFrames", "--frames -3", "--frames: must be a number greater than 0"},
        FlagCase{"WordForSeconds", "--seconds abc", "--seconds: must be a number greater than 0"},
        FlagCase{"UnknownBot", "--autoplay maybe", "--autoplay"},
        FlagCase{"PowerAboveOne", "--power 2", "--power"},
        FlagCase{"SecondsAndFrames", "--seconds 1 --frames 3", "excludes"},
        FlagCase{"AtWithoutScreenshot", "--at 3", "--at"},
        FlagCase{"UnknownFlag", "--no-such-flag", "no-such-flag"},
        FlagCase{"MissingInputFile", "--input /no/such/file.json", "--input"},
        FlagCase{"SizeWithoutHeight", "--size 540", "--size: must be WxH"},
        FlagCase{"SizeTooSmall", "--size 8x8", "--size: must be WxH"},
        FlagCase{"SizeNotANumber", "--size wide", "--size: must be WxH"},
        FlagCase{"FpsWithoutDrawing", "--headless --fps", "excludes"},
        FlagCase{"FullscreenWithoutAWindow", "--headless --fullscreen", "excludes"},
        FlagCase{"OddSamples", "--samples 3", "--samples"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CommandLine, TheRepositorysScenesPassTheChecker) {
    const RunResult run = RunHoophop("--check-scenes");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLine, FpsLogsEachSecondOfADrawnRun) {
    // Drawn offscreen without a display; however fast the drawing, the end of the run reports
    // the part second it had.
    const auto dir = FreshFolder("fps-readout");
    const RunResult run = RunCommand("SDL_VIDEODRIVER=offscreen " + std::string(HOOPHOP_BIN) +
                                     " --fps --data-dir " + (dir / "data").string() +
                                     " --screenshot " + (dir / "shot.png").string() + " --at 2.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The timings differ between machines, so any digits and dots will do, but the labels, their
    // order and the units are fixed. The doubled backslashes make the parentheses literal.
    const testing::Matcher<std::string> line = testing::ContainsRegex(
        "fps [0-9.]+: [0-9.]+ ms a frame, drawing [0-9.]+ ms, outside drawing [0-9.]+ ms "
        "\\([0-9]+%\\), waiting [0-9.]+ ms, CPU [0-9.]+ ms \\(game thread [0-9.]+ ms\\), "
        "longest [0-9.]+ ms in Level1");
    EXPECT_THAT(run.output, line);
}

TEST(CommandLine, SamplesSetTheDrawingsAntiAliasing) {
    const auto dir = FreshFolder("samples");
    // The row with an empty flag covers the default, when the player asks for nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"--samples 0", "anti-aliasing: none"},
        {"--samples 4", "anti-aliasing: 4 samples"},
        // The offscreen driver here is llvmpipe, a software renderer.
        {"", "anti-aliasing: none"},
    };
    int run = 0;
    for (const auto& [flag, said] : cases) {
        // Each run gets its own data folder and picture, "0" and "0.png" up to "2" and "2.png", so
        // no run finds what an earlier one left.
        const std::string name = std::to_string(run++);
        const RunResult result =
            RunCommand("SDL_VIDEODRIVER=offscreen " + std::string(HOOPHOP_BIN) + " " + flag +
                       " --data-dir " + (dir / name).string() + " --screenshot " +
                       (dir / (name + ".png")).string() + " --at 0.1");
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_THAT(result.output, HasSubstr(said)) << flag;
    }
}

TEST(CommandLine, VersionPrintsTheVersion) {
    const RunResult run = RunHoophop("--version");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // MatchesRegex has to cover the entire output: "hoophop 1.20.3" and one newline pass, a second
    // line or a suffix after the last number fails.
    EXPECT_THAT(run.output, testing::MatchesRegex("hoophop [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// A copy of the content whose one broken prefab shows which folder a run read.
struct ContentCase {
    const char* name;
    const char* flag;  // the copy given as --content, or nothing
    const char* env;   // the copy in HOOPHOP_CONTENT_DIR, or nothing
    // The words the game prints in parentheses after the folder it chose.
    const char* reason;
    // The copy the run must read, "a" or "b"; it is also part of the broken prefab's file name.
    const char* taken;
};

class ContentFolderChoice : public testing::TestWithParam<ContentCase> {};

TEST_P(ContentFolderChoice, TheCheckerReadsTheChosenFolder) {
    const ContentCase& c = GetParam();
    const auto dir = FreshFolder(std::string("content-") + c.name);
    // Both copies are made even when the row names one, so the other's absence from the output
    // means it was not read, not that it did not exist.
    for (const char* copy : {"a", "b"}) {
        // The copy below creates the last folder of its target but not the parents, so this one
        // must exist first.
        std::filesystem::create_directories(dir / copy);
        for (const char* folder : {"scenes", "prefabs", "assets"})
            std::filesystem::copy(std::filesystem::path(HOOP_SOURCE_DIR) / folder,
                                  dir / copy / folder, std::filesystem::copy_options::recursive);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game starts.
        std::ofstream(dir / copy / "prefabs" / (std::string("Broken-") + copy + ".prefab.json"))
            << R"({"name": "X", "layer": "Nowhere"})";
    }
    std::string command;
    // An empty string means the row leaves this way out. The assignment has to precede the program
    // for the shell to put it in the program's environment.
    if (*c.env) command += "HOOPHOP_CONTENT_DIR=" + (dir / c.env).string() + " ";
    command += std::string(HOOPHOP_BIN) + " --check-scenes";
    if (*c.flag) command += " --content " + (dir / c.flag).string();
    const RunResult run = RunCommand(command);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("content folder: " + (dir / c.taken).string() + " (" + c.reason + ")"));
    // Position 1:24 is where the value "Nowhere" opens: in the one-line file the key "layer"
    // starts at column 15, its colon is at 22 and a space at 23.
    EXPECT_THAT(run.output, HasSubstr(std::string("prefabs/Broken-") + c.taken +
                                      ".prefab.json:1:24: X: layer: unknown layer"));
    EXPECT_THAT(run.output, Not(HasSubstr(std::string("Broken-") + (*c.taken == 'a' ? "b" : "a"))));
}

// The last row names a different copy in each place, which is what shows that the flag wins over
// the environment.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentFolderChoice,
    testing::Values(ContentCase{"Flag", "a", "", "given with --content", "a"},
                    ContentCase{"Environment", "", "a", "from HOOPHOP_CONTENT_DIR", "a"},
                    ContentCase{"FlagOverEnvironment", "b", "a", "given with --content", "b"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CommandLine, AContentFolderWithoutTheContentIsAnErrorNamingWhatIsMissing) {
    const auto dir = FreshFolder("content-empty");
    // Only scenes is created, so the message must list exactly the other two folders, in this
    // order.
    std::filesystem::create_directories(dir / "content/scenes");
    for (const char* args : {"--check-scenes", "--headless --frames 2"}) {
        SCOPED_TRACE(args);
        const RunResult run =
            RunHoophop(std::string(args) + " --data-dir " + (dir / "data").string() +
                       " --content " + (dir / "content").string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("content folder " + (dir / "content").string() +
                                          " (given with --content) is missing prefabs/, assets/"));
    }
}

TEST(CommandLine, AMissingStartSceneIsAnErrorNotACrash) {
    const auto dir = FreshFolder("missing-scene");
    // The flag itself is well formed, so the code is 1, not the 2 of a usage error. The frame
    // limit ends the run should the scene be accepted after all.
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
    // The lines are joined so that one substring search covers the log. The two checks below are
    // independent and do not test which scene came first.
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
