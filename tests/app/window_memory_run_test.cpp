// The window as a desktop player leaves it: it opens where and as big as it was last time, F11
// takes it fullscreen, and the next run is told so through settings.json, whose other keys stay.
// The X server here has no window manager, so places are exact; what a manager adds (frames,
// the fullscreen size) is for a desktop session to show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "run_hoophop.h"
#include "x_display.h"

namespace app_test {
namespace {

using testing::HasSubstr;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WindowRun, OpensWhereItWasLeftAndKeepsWhereItIsLeftFullscreenToo) {
    SKIP_WITHOUT_X();
    const auto dir = FreshFolder("window-memory");
    const VirtualDisplay display(dir / "xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << ReadText(dir / "xvfb.log");
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json")
        << R"({"music": false, "window": {"x": 40, "y": 30, "width": 300, "height": 500, )"
        << R"("fullscreen": false}})";
    const pid_t game =
        Spawn({HOOPHOP_BIN, "--data-dir", data.string()},
              {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
              dir / "game.log");
    const std::string window =
        "$(DISPLAY=" + display.Name() + " xdotool search --sync --name 'Hoop Hop' | head -1)";
    const auto geometry = [&] {
        const RunResult shown =
            RunCommand("DISPLAY=" + display.Name() + " xdotool getwindowgeometry " + window);
        return shown.output;
    };
    ASSERT_TRUE(
        WaitUntil([&] { return geometry().find("Position: 40,30") != std::string::npos; }, 30))
        << geometry() << ReadText(dir / "game.log");
    EXPECT_THAT(geometry(), HasSubstr("Geometry: 300x500"));

    ASSERT_TRUE(display.Xdotool("windowmove " + window + " 60 70"));
    ASSERT_TRUE(display.Xdotool("windowsize " + window + " 320 520"));
    ASSERT_TRUE(
        WaitUntil([&] { return geometry().find("Geometry: 320x520") != std::string::npos; }, 10));
    ASSERT_TRUE(display.Xdotool("key --window " + window + " F11"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return ReadText(dir / "game.log").find("window: fullscreen on") != std::string::npos;
        },
        10))
        << ReadText(dir / "game.log");
    kill(game, SIGTERM);
    EXPECT_EQ(WaitFor(game), 128 + SIGTERM);

    const auto settings = nlohmann::json::parse(ReadText(data / "settings.json"));
    EXPECT_EQ(settings["music"], false) << "a key of the player's went";
    // Fullscreen, with the window it goes back to.
    EXPECT_EQ(settings["window"], nlohmann::json::parse(R"({"x": 60, "y": 70, "width": 320,
                                                           "height": 520, "fullscreen": true})"));
}

}  // namespace
}  // namespace app_test
