#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::DataFolder;
using engine::platform::DataFolderSource;
using platform_test::ScopedEnv;
using platform_test::TempDir;
namespace fs = std::filesystem;

// Which of the three places wins, for each combination of the flag and the environment. SDL's
// preference path is steered into the temporary folder through XDG_DATA_HOME so the test never
// touches the real user's folder.
struct PrecedenceCase {
    const char* name;
    bool flag;
    std::optional<std::string> env;  // relative to the temporary folder; "" is set but empty
    DataFolderSource expected;
};

class DataFolderPrecedence : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(DataFolderPrecedence, PicksTheFirstPlaceGivenAndCreatesIt) {
    const PrecedenceCase& c = GetParam();
    TempDir temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "xdg").string());
    ScopedEnv env(DataFolder::kEnvironmentVariable,
                  c.env ? std::optional<std::string>(
                              c.env->empty() ? std::string() : (temp.Path() / *c.env).string())
                        : std::nullopt);
    const fs::path flagDir = c.flag ? temp.Path() / "from-flag" / "nested" : fs::path();

    auto result = DataFolder::Open(flagDir);

    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_EQ(result.folder->Source(), c.expected);
    fs::path expectedRoot;
    switch (c.expected) {
        case DataFolderSource::Flag:
            expectedRoot = flagDir;
            break;
        case DataFolderSource::Environment:
            expectedRoot = temp.Path() / *c.env;
            break;
        case DataFolderSource::Preferences:
            expectedRoot =
                temp.Path() / "xdg" / DataFolder::kOrganisation / DataFolder::kApplication;
            break;
    }
    EXPECT_EQ(result.folder->Root(), expectedRoot);
    EXPECT_TRUE(fs::is_directory(expectedRoot));
}

INSTANTIATE_TEST_SUITE_P(
    AllCombinations, DataFolderPrecedence,
    testing::Values(
        PrecedenceCase{"FlagBeatsEnvironment", true, "from-env", DataFolderSource::Flag},
        PrecedenceCase{"FlagAlone", true, std::nullopt, DataFolderSource::Flag},
        PrecedenceCase{"EnvironmentBeatsPreferences", false, "from-env/deep",
                       DataFolderSource::Environment},
        PrecedenceCase{"EmptyEnvironmentIsUnset", false, "", DataFolderSource::Preferences},
        PrecedenceCase{"NothingGivenUsesPreferences", false, std::nullopt,
                       DataFolderSource::Preferences}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, AFolderThatCannotBeCreatedIsAnErrorNamingItAndItsSource) {
    TempDir temp;
    platform_test::WriteFile(temp.Path() / "a-file", "not a folder");
    ScopedEnv env(DataFolder::kEnvironmentVariable, (temp.Path() / "a-file" / "data").string());

    auto result = DataFolder::Open();

    EXPECT_FALSE(result.folder);
    EXPECT_NE(result.error.find((temp.Path() / "a-file" / "data").string()), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find("HOOPHOP_DATA_DIR"), std::string::npos) << result.error;
}

TEST(DataFolder, AnExistingFileInPlaceOfTheFolderIsAnError) {
    TempDir temp;
    platform_test::WriteFile(temp.Path() / "taken", "");

    auto result = DataFolder::OpenAt(temp.Path() / "taken");

    EXPECT_FALSE(result.folder);
    EXPECT_NE(result.error.find("not a folder"), std::string::npos) << result.error;
}

TEST(DataFolder, GivesFilePathsAndCreatesSubfolders) {
    TempDir temp;
    // A trailing separator, as SDL's preference path has, names the same folder.
    auto result = DataFolder::OpenAt(temp.Path().string() + "/game/");
    ASSERT_TRUE(result.folder) << result.error;
    const DataFolder& folder = *result.folder;

    EXPECT_EQ(folder.Root(), temp.Path() / "game");
    EXPECT_EQ(folder.File("playerinfo.dat"), temp.Path() / "game" / "playerinfo.dat");
    EXPECT_FALSE(fs::exists(folder.File("playerinfo.dat")));
    EXPECT_EQ(folder.LogsFolder(), temp.Path() / "game" / "logs");
    EXPECT_EQ(folder.AnalyticsFolder(), temp.Path() / "game" / "analytics");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "game" / "logs"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "game" / "analytics"));
}

TEST(DataFolder, ASubfolderBlockedByAFileIsEmptyWithAnError) {
    TempDir temp;
    auto result = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(result.folder);
    platform_test::WriteFile(temp.Path() / "logs", "");
    engine::LogCapture capture;

    EXPECT_TRUE(result.folder->LogsFolder().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, (temp.Path() / "logs").string()));
}

TEST(DataFolder, ARelativeFlagIsMadeAbsolute) {
    TempDir temp;
    const fs::path before = fs::current_path();
    fs::current_path(temp.Path());
    auto result = DataFolder::Open("relative/data");
    fs::current_path(before);

    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_TRUE(result.folder->Root().is_absolute());
    EXPECT_EQ(result.folder->Root(), temp.Path() / "relative" / "data");
}

}  // namespace
