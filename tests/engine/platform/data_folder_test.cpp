/*
 * Checks how a game's data folder is chosen, opened, locked and filled, on real folders under a
 * temporary one. DataFolder::Open picks the place from a flag path, the environment or the
 * preference path, while DataFolder::OpenAt takes the place it is given. A folder that cannot be
 * used still comes back as an object, with the cause in Refusal() and Problem(), so a test first
 * asserts that there is a folder and then reads the refusal. The lock on a folder lives as long as
 * the DataFolder objects sharing it, so the lock tests depend on when those objects are destroyed.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/log.h"
#include "engine/platform/line_file.h"
#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::DataFolder;
using engine::platform::DataFolderNames;
using engine::platform::DataFolderSource;
using engine::platform::WritePermit;
using platform_test::ScopedEnv;
using platform_test::TempDir;
namespace fs = std::filesystem;

/// A game of the tests' own, so nothing here depends on one game's names.
const DataFolderNames kNames{.environmentVariable = "TESTGAME_DATA_DIR",
                             .organisation = "TestMakers",
                             .application = "TestGame",
                             .gameName = "Test Game"};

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
    // Declared first so that it is destroyed last: the opened folder is gone and both variables
    // are restored before the tree is removed.
    TempDir temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "xdg").string());
    // Three states reach the environment: nullopt unsets the variable, "" sets it to an empty
    // value, and any other text becomes an absolute path, so "from-env/deep" turns into
    // <temp>/from-env/deep.
    ScopedEnv env(kNames.environmentVariable.c_str(),
                  c.env ? std::optional<std::string>(
                              c.env->empty() ? std::string() : (temp.Path() / *c.env).string())
                        : std::nullopt);
    // Neither level exists yet, so the flag cases also prove that missing parents are created. An
    // empty path stands for no flag.
    const fs::path flagDir = c.flag ? temp.Path() / "from-flag" / "nested" : fs::path();

    auto result = DataFolder::Open(kNames, flagDir);

    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_EQ(result.folder->Source(), c.expected);
    fs::path expectedRoot;
    switch (c.expected) {
        case DataFolderSource::Flag:
            expectedRoot = flagDir;
            break;
        case DataFolderSource::Environment:
            // A row that expects Environment must give env a value, as it is dereferenced here
            // without a check.
            expectedRoot = temp.Path() / *c.env;
            break;
        case DataFolderSource::Preferences:
            // Built from the same names that were passed to Open, which gives
            // <temp>/xdg/TestMakers/TestGame.
            expectedRoot = temp.Path() / "xdg" / kNames.organisation / kNames.application;
            break;
    }
    EXPECT_EQ(result.folder->Root(), expectedRoot);
    EXPECT_TRUE(fs::is_directory(expectedRoot));
}

// The name of each row becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores. A new row belongs here whenever the order of the places changes.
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
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(DataFolder, AnUnusableFolderIsRefusedNotAnErrorAndNamesItselfAndItsSource) {
    // The game plays on such a folder, keeping its progress in memory; it must not stop.
    TempDir temp;
    // A file in the way stops the creation of a folder for every user, root included, so this test
    // needs no skip as the read-only one does.
    platform_test::WriteFile(temp.Path() / "a-file", "not a folder");
    const struct {
        const char* name;
        fs::path path;
        const char* why;
    } cases[] = {
        {"a file in the way", temp.Path() / "a-file", "not a folder"},
        {"under a file", temp.Path() / "a-file" / "data", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path goes in through the environment, not the flag, so that the message has a source
        // to name: the variable itself.
        ScopedEnv env(kNames.environmentVariable.c_str(), c.path.string());

        auto result = DataFolder::Open(kNames);

        // The refused folder must still be there, because the caller goes on using it; only an
        // opening without any folder is an error.
        ASSERT_TRUE(result.folder) << result.error;
        EXPECT_EQ(result.folder->Refusal(), WritePermit::FolderRefusal::Unusable);
        const std::string& problem = result.folder->Problem();
        EXPECT_NE(problem.find(c.path.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(kNames.environmentVariable), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    }
}

TEST(DataFolder, AReadOnlyFolderIsRefused) {
    TempDir temp;
    fs::create_directory(temp.Path() / "ro");
    // Read and execute let the owner list and enter the folder but create nothing in it.
    fs::permissions(temp.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not bound by the permission bits, so the folder would open normally and the
    // expectations below would fail for no fault of the code.
    if (::access((temp.Path() / "ro").c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders (root)";

    auto result = DataFolder::OpenAt(temp.Path() / "ro");

    // Given back before the first ASSERT, which would leave the test early. The refusal is read
    // only after this, so it has to be what the opening found and not a fresh look at the folder.
    fs::permissions(temp.Path() / "ro", fs::perms::owner_all);
    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_EQ(result.folder->Refusal(), WritePermit::FolderRefusal::Unusable);
    EXPECT_NE(result.folder->Problem().find("not writable"), std::string::npos);
}

TEST(DataFolder, ASecondOpeningOfAFolderInUseIsRefusedUntilTheFirstEnds) {
    TempDir temp;
    auto first = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(first.folder);
    EXPECT_EQ(first.folder->Refusal(), WritePermit::FolderRefusal::None);

    {
        // A copy shares the one lock; it is no second game.
        const DataFolder copy = *first.folder;
        // The path is spelled differently on purpose, as <temp>/./ with a trailing separator: the
        // lock must recognise the folder and not its spelling. The names are passed so that the
        // message can say which game holds it.
        auto second = DataFolder::OpenAt(temp.Path() / "." / "", DataFolderSource::Flag, kNames);
        ASSERT_TRUE(second.folder);
        EXPECT_EQ(second.folder->Refusal(), WritePermit::FolderRefusal::HeldByAnotherGame);
        EXPECT_NE(second.folder->Problem().find(temp.Path().string()), std::string::npos)
            << second.folder->Problem();
        EXPECT_NE(second.folder->Problem().find("in use by another Test Game"), std::string::npos)
            << "the game's own name: " << second.folder->Problem();
        // Drops the original while the copy lives on. If the lock belonged to the first object
        // alone, the third opening would now succeed.
        first.folder.reset();
        auto third = DataFolder::OpenAt(temp.Path());
        EXPECT_EQ(third.folder->Refusal(), WritePermit::FolderRefusal::HeldByAnotherGame)
            << "the copy still holds the lock";
    }
    // The copy went out of scope with the block, and the second and third never held the lock, so
    // nothing is left to refuse this opening.
    auto later = DataFolder::OpenAt(temp.Path());
    EXPECT_EQ(later.folder->Refusal(), WritePermit::FolderRefusal::None);
}

TEST(DataFolder, AnotherProcessOnTheSameFolderIsRefusedWhileThisOneHoldsIt) {
    TempDir temp;
    // The child opens the folder and says, in its exit code, whether it got it.
    auto childRefusal = [&] {
        const pid_t child = ::fork();
        // The child must leave through _exit: it has its own copy of the TempDir, whose destructor
        // would delete the folder under the parent, and a plain return would go on running tests.
        // Exit code 100 means that no folder came back at all.
        if (child == 0) {
            auto opened = DataFolder::OpenAt(temp.Path());
            ::_exit(opened.folder ? static_cast<int>(opened.folder->Refusal()) : 100);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that was killed gives -1, which cannot be mistaken for an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // Kept in an optional so that the lock can be released in the middle of the test by reset().
    std::optional<DataFolder> held = DataFolder::OpenAt(temp.Path()).folder;
    ASSERT_TRUE(held);
    EXPECT_EQ(childRefusal(), static_cast<int>(WritePermit::FolderRefusal::HeldByAnotherGame));
    held.reset();
    EXPECT_EQ(childRefusal(), static_cast<int>(WritePermit::FolderRefusal::None));
}

TEST(DataFolder, GivesFilePathsAndCreatesSubfolders) {
    TempDir temp;
    // A trailing separator, as SDL's preference path has, names the same folder.
    auto result = DataFolder::OpenAt(temp.Path().string() + "/game/");
    ASSERT_TRUE(result.folder) << result.error;
    const DataFolder& folder = *result.folder;

    EXPECT_EQ(folder.Root(), temp.Path() / "game");
    EXPECT_EQ(folder.File("playerinfo.dat"), temp.Path() / "game" / "playerinfo.dat");
    // File() only joins the path and leaves the creation to whoever writes.
    EXPECT_FALSE(fs::exists(folder.File("playerinfo.dat")));
    EXPECT_EQ(folder.LogsFolder(), temp.Path() / "game" / "logs");
    EXPECT_EQ(folder.AnalyticsFolder(), temp.Path() / "game" / "analytics");
    // Asking for the two subfolders above is what creates them, so these checks have to come after
    // those calls.
    EXPECT_TRUE(fs::is_directory(temp.Path() / "game" / "logs"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "game" / "analytics"));
}

TEST(DataFolder, ASubfolderBlockedByAFileIsEmptyWithAnError) {
    TempDir temp;
    auto result = DataFolder::OpenAt(temp.Path());
    ASSERT_TRUE(result.folder);
    // Planted after the opening, which therefore succeeds; the obstacle is met only when the
    // subfolder is asked for. The caller sees an empty path, and the reason goes to the log.
    platform_test::WriteFile(temp.Path() / "logs", "");
    engine::LogCapture capture;

    EXPECT_TRUE(result.folder->LogsFolder().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, (temp.Path() / "logs").string()));
}

TEST(DataFolder, NothingInTheFolderIsWrittenThroughALink) {
    TempDir temp;
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(outside);
    platform_test::WriteFile(outside / "precious", "keep");
    const fs::path data = temp.Path() / "data";
    fs::create_directories(data);
    // Planted links: the probe's name, a log file's, and a whole subfolder.
    fs::create_symlink(outside / "precious", data / ".write-probe");
    fs::create_symlink(outside, data / "analytics");
    fs::create_directories(data / "logs");
    // The targets of these two links do not exist, so a write that followed one would create a new
    // file in the outside folder. The listing at the end catches that, while the content of
    // "precious" catches a write through the probe's link.
    fs::create_symlink(outside / "engine.log", data / "logs" / "engine.log");
    fs::create_symlink(outside / "ads.log", data / "logs" / "ads.log");

    engine::LogCapture capture;
    auto result = DataFolder::OpenAt(data);
    ASSERT_TRUE(result.folder);
    EXPECT_TRUE(result.folder->AnalyticsFolder().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "symbolic link"));
    EXPECT_FALSE(engine::Log::SetFile(result.folder->LogsFolder() / "engine.log"));
    engine::platform::LineFile ads(result.folder->LogsFolder() / "ads.log");
    EXPECT_FALSE(ads.IsOpen());
    EXPECT_FALSE(ads.Append("a line"));

    EXPECT_EQ(platform_test::ReadLines(outside / "precious"), std::vector<std::string>{"keep"});
    std::vector<std::string> outsideFiles;
    for (const auto& entry : fs::directory_iterator(outside))
        outsideFiles.push_back(entry.path().filename().string());
    EXPECT_EQ(outsideFiles, std::vector<std::string>{"precious"});
}

TEST(DataFolder, ALogFileThatIsAFifoIsRefusedWithoutWaitingForAReader) {
    TempDir temp;
    // Opening a FIFO for writing normally blocks until someone reads from it. Nobody does here, so
    // an opening that waits would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((temp.Path() / "ads.log").c_str(), 0600), 0);
    engine::LogCapture capture;
    engine::platform::LineFile ads(temp.Path() / "ads.log");
    EXPECT_FALSE(ads.IsOpen());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "FIFO"));
}

TEST(DataFolder, ARelativeFlagIsMadeAbsolute) {
    TempDir temp;
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back before any ASSERT can
    // return and before the temporary folder is removed. Root() is checked only after that, which
    // shows that the path was fixed at the opening.
    fs::current_path(temp.Path());
    auto result = DataFolder::Open(kNames, "relative/data");
    fs::current_path(before);

    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_TRUE(result.folder->Root().is_absolute());
    EXPECT_EQ(result.folder->Root(), temp.Path() / "relative" / "data");
}

}  // namespace
