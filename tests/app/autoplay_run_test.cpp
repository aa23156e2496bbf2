// The whole level loop, played headless by the autoplay bot through touches: a won Level1 and a
// lost Level1 followed by a restart, checked through the files a player's install keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace app_test
