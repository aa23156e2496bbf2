// The game installed into a prefix, as a player's machine has it: run from / with an empty
// environment it must find everything it reads in the prefix and nothing in the repository.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "run_hoophop.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
    // A PNG has an 8-byte signature, then the first chunk's 4-byte length and 4-byte type, so the
    // width is at byte 16 and the height at 20. The buffer starts as zeros: a file that cannot be
    // opened gives 0 by 0, which fails the caller's comparison.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG numbers have their highest byte first: 0, 0, 1, 0 gives 1 << 8, which is 256.
    auto big = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {big(16), big(20)};
}

// A file that cannot be opened gives an empty string, so the caller's search for text in it fails.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installs once for the suite and shares the prefix between the tests through static members. A
// test that changes the prefix must put it back, since another may run after it in the same
// process.
class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // ctest runs each case in a process of its own, side by side: each installs its own copy,
        // or one would wipe the prefix another is running from.
        s_Dir = FreshFolder("install-" + std::to_string(getpid()));
        s_Install = RunCommand(fmt("\"{}\" --install \"{}\" --prefix \"{}\"", CMAKE_COMMAND,
                                   HOOP_BUILD_DIR, (s_Dir / "prefix").string()));
    }
    // The install's result is checked here, before each test, so a failed install stops the test's
    // body and shows the install's output.
    void SetUp() override { ASSERT_EQ(s_Install.exitCode, 0) << s_Install.output; }

    // Fills the first remaining "{}" with a, then b, then c. The pattern needs three of them, or
    // replace throws, and a value must not contain "{}" itself, or the next value would land
    // inside it.
    static std::string fmt(const char* pattern, const std::string& a, const std::string& b,
                           const std::string& c) {
        std::string s = pattern;
        for (const std::string* v : {&a, &b, &c})
            s.replace(s.find("{}"), 2, *v);
        return s;
    }
    /// The installed game, run from / with no environment at all.
    static RunResult RunInstalled(const std::string& args) {
        // The cd means that the program's path and any path in args must be absolute. args is left
        // unquoted so that the shell splits it into separate flags.
        return RunCommand("cd / && env -i \"" + (s_Dir / "prefix/bin/hoophop").string() + "\" " +
                          args);
    }
    static fs::path Share() { return s_Dir / "prefix/share"; }

    static inline fs::path s_Dir;
    static inline RunResult s_Install;
};

TEST_F(Installed, PutsTheGameItsContentTheDesktopEntryAndTheIconsInThePrefix) {
    EXPECT_TRUE(fs::is_regular_file(s_Dir / "prefix/bin/hoophop"));
    for (const char* folder : {"scenes", "prefabs"}) {
        SCOPED_TRACE(folder);
        // Names are compared in any order and in both directions: a file that was not installed
        // fails, and so does one that the repository does not have.
        std::vector<std::string> shipped, installed;
        for (const auto& e : fs::directory_iterator(fs::path(HOOP_SOURCE_DIR) / folder))
            shipped.push_back(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(Share() / "hoophop" / folder))
            installed.push_back(e.path().filename().string());
        EXPECT_THAT(installed, testing::UnorderedElementsAreArray(shipped));
    }
    EXPECT_TRUE(fs::is_regular_file(Share() / "hoophop/assets/project.json"));
    EXPECT_TRUE(fs::is_regular_file(Share() / "hoophop/assets/settings.json"));

    const std::string desktop = ReadAll(Share() / "applications/hoophop.desktop");
    EXPECT_THAT(desktop, HasSubstr("[Desktop Entry]"));
    // The newlines on both sides pin the whole line: "TryExec=hoophop" or "Exec=hoophop --fps"
    // would not match.
    EXPECT_THAT(desktop, HasSubstr("\nExec=hoophop\n"));
    EXPECT_THAT(desktop, HasSubstr("\nIcon=hoophop\n"));
    for (int size : {256, 512}) {
        const fs::path icon = Share() / "icons/hicolor" /
                              (std::to_string(size) + "x" + std::to_string(size)) /
                              "apps/hoophop.png";
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(Installed, TheBotPlaysFromTheRootWithNoEnvironmentReadingThePrefix) {
    // Beside the prefix, not in it, so the run's own files do not mix with the installed ones.
    const fs::path data = s_Dir / "bot-data";
    const RunResult run = RunInstalled(
        "--headless --autoplay win --seed 1 --seconds 120 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The text stops after "beside " because the rest of the reason is not checked.
    EXPECT_THAT(run.output, HasSubstr("content folder: " + (Share() / "hoophop").string() +
                                      " (installed beside "));
    EXPECT_THAT(run.output, HasSubstr("scene loaded: Level1"));
    EXPECT_THAT(run.output, HasSubstr("scene loaded: Level2"));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("attribution will stay off")))
        << "the settings come from the prefix too";
}

TEST_F(Installed, EverySceneItReadsIsThePrefixsCopy) {
    // Spoil the prefix's copy only: the game and its checker must both notice.
    const fs::path coin = Share() / "hoophop/prefabs/Coin.prefab.json";
    std::string text = ReadAll(coin);
    // Both strings are 15 characters long, so nothing else in the file moves. If the prefab no
    // longer has this text, find returns npos and replace throws, so the test cannot go on with an
    // unspoiled copy.
    text.replace(text.find("\"layer\": \"Coin\""), 15, "\"layer\": \"Gold\"");
    std::ofstream(coin) << text;
    fs::rename(Share() / "hoophop/scenes/Level2.scene.json",
               Share() / "hoophop/scenes/Level2.scene.json.away");

    // The checks from here on are EXPECT, not ASSERT, so a failure still reaches the lines that
    // restore the prefix.
    const RunResult check = RunInstalled("--check-scenes");
    EXPECT_EQ(check.exitCode, 1) << check.output;
    // The column is that of the value, 9 characters after the key's opening quote. Moving the
    // layer line in Coin.prefab.json changes this position.
    EXPECT_THAT(check.output,
                HasSubstr("prefabs/Coin.prefab.json:6:14: Coin: layer: unknown layer \"Gold\""));

    const RunResult run = RunInstalled("--headless --scene Level2 --frames 2 --data-dir " +
                                       (s_Dir / "spoilt-data").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("no scene named 'Level2'"));

    // Undoes both changes, taking the prefab from the repository; the last check confirms that the
    // prefix passes again.
    std::ofstream(coin) << ReadAll(fs::path(HOOP_SOURCE_DIR) / "prefabs/Coin.prefab.json");
    fs::rename(Share() / "hoophop/scenes/Level2.scene.json.away",
               Share() / "hoophop/scenes/Level2.scene.json");
    EXPECT_EQ(RunInstalled("--check-scenes").exitCode, 0);
}

TEST(DebianPackage, NamesTheDebianPackagesTheGameNeedsAndHoldsTheInstall) {
    const fs::path dir = FreshFolder("deb");
    // cpack looks for its configuration in the current folder, hence the cd to the build folder,
    // while -B sends the package to the test's own folder.
    const RunResult pack = RunCommand("cd \"" + std::string(HOOP_BUILD_DIR) + "\" && \"" +
                                      CPACK_COMMAND + "\" -G DEB -B \"" + dir.string() + "\"");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    // The package is found by its extension, so the test does not depend on the rest of its file
    // name.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << pack.output;

    const RunResult depends = RunCommand("dpkg-deb -f \"" + deb.string() + "\" Depends");
    ASSERT_EQ(depends.exitCode, 0) << depends.output;
    // These are substrings of the Depends field, so "libbullet" accepts a package name with a
    // version after it.
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libbullet", "libc6",
                                "libstdc++6", "fonts-dejavu-core"})
        EXPECT_THAT(depends.output, HasSubstr(package));

    const RunResult files = RunCommand("dpkg-deb -c \"" + deb.string() + "\"");
    // dpkg-deb lists paths relative to the root with a leading "./". If the listing fails, these
    // names are absent and the checks fail.
    for (const char* file :
         {"./usr/bin/hoophop", "./usr/share/hoophop/scenes/Level1.scene.json",
          "./usr/share/hoophop/assets/project.json", "./usr/share/applications/hoophop.desktop",
          "./usr/share/icons/hicolor/256x256/apps/hoophop.png"})
        EXPECT_THAT(files.output, HasSubstr(file));
}

}  // namespace
}  // namespace app_test
