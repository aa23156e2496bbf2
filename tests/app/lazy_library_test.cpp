// SDL, its text library, GL and the image library are opened by the game when it first calls
// them: a run that draws nothing never loads them, and one that draws a picture still gets it.
// The dynamic loader's own account (LD_DEBUG=files) says what a run loaded.
#include "app/lazy_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "run_hoophop.h"

namespace app_test {
namespace {

constexpr std::array<const char*, 5> kOpenedWhenUsed = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0",
                                                        "libGLESv2.so.2", "libstb.so.0",
                                                        "libfontconfig.so.1"};

struct LibrariesCase {
    const char* name;
    const char* args;  ///< after --data-dir; the picture, if any, is written to shot.png there
    bool draws;
};

class LazyLibraries : public testing::TestWithParam<LibrariesCase> {};

TEST_P(LazyLibraries, AreLoadedOnlyByARunThatUsesThem) {
    const LibrariesCase& c = GetParam();
    const auto dir = FreshFolder(std::string("lazy-libraries-") + c.name);
    const RunResult run =
        RunCommand("cd " + dir.string() + " && LD_DEBUG=files " + std::string(HOOPHOP_BIN) +
                   " --data-dir " + (dir / "data").string() + " " + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The loader did report: the C library is always there.
    ASSERT_NE(run.output.find("file=libc.so.6"), std::string::npos) << run.output;
    for (const char* library : kOpenedWhenUsed) {
        const bool loaded = run.output.find(std::string("file=") + library) != std::string::npos;
        EXPECT_EQ(loaded, c.draws)
            << library
            << (c.draws ? " was never opened, yet the run drew"
                        : " was loaded by a run that draws nothing: the game calls a function "
                          "of it that has no forwarder in src/app/lazy_*.cpp, or calls one "
                          "where nothing is drawn");
    }
    if (c.draws) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "shot.png")) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LazyLibraries,
    testing::Values(LibrariesCase{"bot", "--headless --autoplay win --seed 1", false},
                    // The picture needs all five: SDL's offscreen window, GL, the text, the PNG
                    // and fontconfig to find the text's faces.
                    LibrariesCase{"picture", "--headless --screenshot shot.png --at 0.5", true}),
    [](const testing::TestParamInfo<LibrariesCase>& param) {
        return std::string(param.param.name);
    });

TEST(LazyLibrary, FindsTheLibrarysOwnFunction) {
    app::LazyLibrary math("libm.so.6");
    double (*cosine)(double) = &std::cos;
    EXPECT_EQ(math.Function("cos"), reinterpret_cast<void*>(cosine));
}

struct MissingCase {
    const char* soname;
    const char* function;
    const char* message;
};

class LazyLibraryMissing : public testing::TestWithParam<MissingCase> {};

// The game cannot go on without the function it is about to call: it says what is missing and
// ends, rather than crashing on a null call.
TEST_P(LazyLibraryMissing, EndsTheProgramNamingIt) {
    const MissingCase& c = GetParam();
    EXPECT_EXIT(app::LazyLibrary(c.soname).Function(c.function), testing::ExitedWithCode(1),
                c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LazyLibraryMissing,
    testing::Values(MissingCase{"libhoop-not-installed.so.0", "f",
                                "hoophop: cannot load libhoop-not-installed.so.0"},
                    MissingCase{"libm.so.6", "hoop_no_such_function",
                                "hoophop: cannot load hoop_no_such_function"}));

}  // namespace
}  // namespace app_test
