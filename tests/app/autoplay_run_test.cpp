// The whole level loop, played headless by the autoplay bot through touches: a won Level1 and a
// lost Level1 followed by a restart, checked through the files a player's install keeps.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/save_file.h"
#include "run_hoophop.h"

namespace app_test {
namespace {

using testing::ElementsAre;

std::vector<std::string> EventNames(const std::filesystem::path& data) {
    std::vector<std::string> names;
    for (const std::string& line : ReadLines(data / "analytics" / "app-events.jsonl")) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("type", "") == "event")
            names.push_back(json.value("name", "") + " " +
                            json["parameters"].value("Level", std::string()));
    }
    return names;
}

std::vector<std::string> Progression(const std::filesystem::path& data) {
    std::vector<std::string> out;
    for (const std::string& line : ReadLines(data / "analytics" / "progression.jsonl")) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("type", "") == "progression")
            out.push_back(json.value("status", "") + " " + json.value("progression02", ""));
    }
    return out;
}

game::PlayerData ReadSave(const std::filesystem::path& data) {
    std::ifstream in(data / "playerinfo.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto read = game::ReadSaveFile(bytes);
    EXPECT_TRUE(read.ok) << read.error;
    return read.data;
}

bool HasShot(const std::filesystem::path& shots, const std::string& screen) {
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        if (entry.path().filename().string().find(screen) != std::string::npos &&
            std::filesystem::file_size(entry.path()) > 1000)
            return true;
    return false;
}

TEST(AutoplayRun, AWonLevelReportsInOrderSavesTheNextLevelWithTheCoinsAndShowsThem) {
    const auto dir = FreshFolder("autoplay-win");
    const RunResult run = RunHoophop(
        "--headless --autoplay win --power 0.75 --seed 3 --seconds 120"
        " --data-dir " +
        (dir / "data").string() + " --shots " + (dir / "shots").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(
        EventNames(dir / "data"),
        ElementsAre("Level Started level1", "Throwing Started level1", "Level Complete level1"));
    EXPECT_THAT(Progression(dir / "data"), ElementsAre("start level1", "complete level1"));

    std::smatch earned;
    ASSERT_TRUE(std::regex_search(run.output, earned,
                                  std::regex("the win screen shows (\\d+) coins earned")))
        << run.output;
    const int coins = std::stoi(earned[1]);
    EXPECT_GE(coins, 10);  // at least the smallest bonus of the final throw
    const game::PlayerData saved = ReadSave(dir / "data");
    EXPECT_EQ(saved.level, 2);
    EXPECT_EQ(saved.coin, coins);
    EXPECT_THAT(run.output, testing::HasSubstr("scene Level2"));
    for (const char* screen : {"menu", "race", "power", "win", "next"})
        EXPECT_TRUE(HasShot(dir / "shots", screen)) << screen;
    // Headless pictures show what a window shows: the power bar comes up in the confetti of
    // the finish line.
    std::smatch drawn;
    ASSERT_TRUE(std::regex_search(run.output, drawn,
                                  std::regex("Level1-power\\.png \\((\\d+) particles\\)")))
        << run.output;
    EXPECT_GT(std::stoi(drawn[1]), 0);
}

TEST(AutoplayRun, ALostLevelIsRestartedWithTheSameNumberAndTheSavedCoinsUnchanged) {
    const auto dir = FreshFolder("autoplay-lose");
    const RunResult run = RunHoophop(
        "--headless --autoplay lose --seed 3 --seconds 180"
        " --data-dir " +
        (dir / "data").string() + " --shots " + (dir / "shots").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(EventNames(dir / "data"),
                ElementsAre("Level Started level1", "Level Failed level1", "Level Reset level1"));
    EXPECT_THAT(Progression(dir / "data"), ElementsAre("start level1", "fail level1"));
    // Nothing is won, so the save (written by coin pickups and the start-up) keeps level 1, 0
    // coins.
    const game::PlayerData saved = ReadSave(dir / "data");
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.coin, 0);
    EXPECT_THAT(run.output, testing::HasSubstr("lost level 1"));
    for (const char* screen : {"menu", "fail", "next"})
        EXPECT_TRUE(HasShot(dir / "shots", screen)) << screen;
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameRun) {
    std::string summaries[2];
    for (int i = 0; i < 2; ++i) {
        const auto dir = FreshFolder("autoplay-seed-" + std::to_string(i));
        const RunResult run =
            RunHoophop("--headless --autoplay win --seed 11 --seconds 120 --data-dir " +
                       (dir / "data").string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.output, m, std::regex("autoplay: (.*)\\n")))
            << run.output;
        summaries[i] = m[1];
    }
    EXPECT_EQ(summaries[0], summaries[1]);
}

std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

struct LevelCase {
    std::string level;
    std::string mode;
};

std::vector<LevelCase> ShippedLevels() {
    std::vector<LevelCase> cases;
    for (const auto& entry : std::filesystem::directory_iterator(HOOP_SOURCE_DIR "/scenes")) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, std::regex("Level\\d+\\.scene\\.json"))) continue;
        for (const char* mode : {"win", "lose"})
            cases.push_back({name.substr(0, name.find('.')), mode});
    }
    std::sort(cases.begin(), cases.end(), [](const LevelCase& a, const LevelCase& b) {
        return a.level + a.mode < b.level + b.mode;
    });
    return cases;
}

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.level << " " << c.mode;
}

class EveryLevel : public testing::TestWithParam<LevelCase> {};

// No --seconds: the default limit must cover the slowest level, and the last line says how
// the run ended.
TEST_P(EveryLevel, TheBotIsDoneAsAskedWithinTheDefaultTime) {
    const LevelCase& c = GetParam();
    const auto dir = FreshFolder("autoplay-" + c.level + "-" + c.mode);
    const RunResult run = RunHoophop("--headless --autoplay " + c.mode + " --scene " + c.level +
                                     " --seed 5 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: done: asked to " + c.mode + ", and it did")
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, testing::ValuesIn(ShippedLevels()),
                         [](const auto& paramInfo) { return paramInfo.param.level + "_" + paramInfo.param.mode; });

// A player's install plays the whole campaign: every level won and lost in turn on one data
// folder, each run starting from what the one before saved.
TEST(AutoplayRun, EveryLevelIsWonAndLostOnOneInstall) {
    const auto dir = FreshFolder("autoplay-campaign");
    int coins = 0;
    for (const LevelCase& c : ShippedLevels()) {
        const RunResult run = RunHoophop("--headless --autoplay " + c.mode + " --scene " + c.level +
                                         " --seed 9 --data-dir " + dir.string());
        ASSERT_EQ(run.exitCode, 0) << c.level << " " << c.mode << "\n" << run.output;
        const game::PlayerData saved = ReadSave(dir);
        EXPECT_GE(saved.coin, coins) << c.level << " " << c.mode << ": the saved coins went down";
        if (c.mode == "win") {
            EXPECT_GT(saved.coin, coins) << c.level << ": a win earns coins";
        }
        coins = saved.coin;
    }
}

TEST(AutoplayRun, RunningOutOfTimeBeforeTheBotIsDoneIsAFailureThatSaysSo) {
    const auto dir = FreshFolder("autoplay-out-of-time");
    const RunResult run =
        RunHoophop("--headless --autoplay win --seconds 5 --seed 3 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(LastLine(run.output),
                testing::StartsWith("autoplay: out of time: asked to win, the bot was not done "
                                    "after 5.0 s of game time (racing)"));
}

class AimedPower : public testing::TestWithParam<float> {};

// The bar moves a sixtieth per frame: the announced power is the step nearest the aim, on the
// way up, at the top turn and on the way down alike.
TEST_P(AimedPower, IsTheOneTheBarAnnounces) {
    const float aim = GetParam();
    const auto dir = FreshFolder("autoplay-power-" + std::to_string(static_cast<int>(aim * 1000)));
    const RunResult run = RunHoophop(fmt::format(
        "--headless --autoplay win --power {} --seed 3 --data-dir {}", aim, dir.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch announced;
    ASSERT_TRUE(
        std::regex_search(run.output, announced, std::regex("the power bar announced ([0-9.]+)")))
        << run.output;
    EXPECT_NEAR(std::stof(announced[1]), aim, 1.0f / 120.0f + 1e-3f) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Aims, AimedPower, testing::Values(0.1f, 0.5f, 0.83f, 1.0f, 0.0f));

class EveryScreenShape : public testing::TestWithParam<std::string> {};

// The bot taps the centre of each button it is offered: on every shape each one is reachable
// and the level goes as asked, with a picture of every screen.
TEST_P(EveryScreenShape, TheBotWinsAndLosesLevel1) {
    for (const char* mode : {"win", "lose"}) {
        const auto dir = FreshFolder("autoplay-size-" + GetParam() + "-" + mode);
        const RunResult run =
            RunHoophop(fmt::format("--headless --autoplay {} --size {} --seed 2 --data-dir {}", mode,
                                   GetParam(), dir.string()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(LastLine(run.output), fmt::format("autoplay: done: asked to {}, and it did", mode))
            << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryScreenShape,
                         testing::Values("540x960", "1080x2400", "1280x720", "2048x1536"));

// A long session in one process: the bot goes on through the campaign, alternating the asked
// outcome, and the save follows every level.
TEST(AutoplayRun, SeveralLevelsInARowAlternateWinAndLoseAndTheSaveFollows) {
    const auto dir = FreshFolder("autoplay-levels");
    const RunResult run = RunHoophop("--headless --autoplay win --levels 3 --seed 4 --data-dir " +
                                     (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: done: 3 levels, each won or lost as asked");
    EXPECT_THAT(run.output, testing::HasSubstr("autoplay: level 1: "));
    EXPECT_THAT(run.output, testing::HasSubstr("autoplay: level 2: "));
    // Won Level1, lost Level2, won Level2: the third level to come is Level3.
    EXPECT_EQ(ReadSave(dir / "data").level, 3);
}

}  // namespace
}  // namespace app_test
