/*
 * Builds a temporary tree with every place game content may come from, then checks which one
 * ContentFolder::Find takes and what its error says when it finds none. The order is flag,
 * environment variable, installed content, build tree. A test makes a Places, asks it for a
 * ContentSearch for some program path, may set a flag folder or spoil part of the tree, and passes
 * the search to Find, whose result holds a folder or an error text.
 */
#include "engine/platform/content_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::ContentFolder;
using engine::platform::ContentSearch;
using engine::platform::ContentSource;
using platform_test::ScopedEnv;
using platform_test::TempDir;
using platform_test::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Tests that do not set this variable count on it being absent from the environment they run in,
// since it would win over the installed and build tree places.
constexpr const char* kVariable = "HOOP_TEST_CONTENT_DIR";

void MakeContent(const fs::path& root) {
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "assets");
    WriteFile(root / "assets/project.json", "{}");
}

/// A temporary tree with every place content can come from: a flag folder, an environment
/// folder, a prefix with the program in bin/ and its content in share/game, and a build folder
/// whose marker names a repository.
struct Places {
    // Must stay the first member: members are initialised in order of declaration, and the paths
    // below are built from it.
    TempDir temp;
    fs::path flag = temp.Path() / "flag";
    fs::path env = temp.Path() / "env";
    fs::path prefix = temp.Path() / "prefix";
    fs::path build = temp.Path() / "build";
    fs::path repository = temp.Path() / "repository";

    Places() {
        // The build folder is left out on purpose of the tree: it gets only a marker, so it can
        // lead to content but is none itself.
        for (const fs::path& p : {flag, env, prefix / "share/game", repository})
            MakeContent(p);
        fs::create_directories(prefix / "bin");
        fs::create_directories(build / "app");
        // The newline must not become part of the path, as the root found is compared with
        // `repository` itself.
        WriteFile(build / "app/marker.txt", repository.string() + "\n");
    }
    ContentSearch Search(const fs::path& executable) const {
        ContentSearch s;
        s.environmentVariable = kVariable;
        s.executable = executable;
        // Taken from the program's own folder: prefix/bin/game leads to prefix/share/game. From
        // build/app/game it would be build/share/game, which does not exist, so the build tree's
        // turn comes.
        s.installedRelative = "../share/game";
        s.buildTreeMarker = "marker.txt";
        return s;
    }
};

struct PrecedenceCase {
    const char* name;
    bool flag;
    bool env;
    bool installed;  // the program runs from the prefix, else from the build folder
    ContentSource expected;
};

class ContentPrecedence : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(ContentPrecedence, TakesTheFirstPlaceThatApplies) {
    const PrecedenceCase& c = GetParam();
    Places places;
    ScopedEnv env(kVariable, c.env ? std::optional(places.env.string()) : std::nullopt);
    ContentSearch search =
        places.Search(c.installed ? places.prefix / "bin/game" : places.build / "app/game");
    // An empty flagDir counts as no flag given.
    if (c.flag) search.flagDir = places.flag;

    const auto result = ContentFolder::Find(search);

    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_EQ(result.folder->Source(), c.expected);
    const fs::path expected = c.expected == ContentSource::Flag          ? places.flag
                              : c.expected == ContentSource::Environment ? places.env
                              : c.expected == ContentSource::Installed
                                  ? places.prefix / "share/game"
                                  : places.repository;
    // Paths compare by their elements, so a root still holding bin/../share/game would not be
    // equal.
    EXPECT_EQ(result.folder->Root(), expected);
    EXPECT_FALSE(result.folder->Reason().empty());
}

// Each row takes away the winner of the row before it, so the next place in order must win while
// all the lower ones are still there.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentPrecedence,
    testing::Values(
        PrecedenceCase{"FlagOverEverything", true, true, true, ContentSource::Flag},
        PrecedenceCase{"EnvironmentOverInstalled", false, true, true, ContentSource::Environment},
        PrecedenceCase{"InstalledProgram", false, false, true, ContentSource::Installed},
        PrecedenceCase{"BuildTreeProgram", false, false, false, ContentSource::BuildTree}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ContentFolder, ARelativeFlagIsTakenFromTheWorkingFolder) {
    Places places;
    const fs::path before = fs::current_path();
    fs::current_path(places.temp.Path());
    ContentSearch search = places.Search(places.build / "app/game");
    // The trailing slash must be gone from the root, or it would not equal `places.flag`.
    search.flagDir = "flag/";
    const auto result = ContentFolder::Find(search);
    // The working folder belongs to the whole process, so it is put back before ASSERT_TRUE can
    // leave the test early.
    fs::current_path(before);
    ASSERT_TRUE(result.folder) << result.error;
    EXPECT_EQ(result.folder->Root(), places.flag);
}

TEST(ContentFolder, AnInstalledProgramNeverFallsBackToABuildTree) {
    // A prefix whose content lost its scenes, with a build tree's marker beside the program: the
    // broken install is the error, not a silent read of the repository.
    Places places;
    // share/game itself stays, which is enough for the program to count as installed.
    fs::remove_all(places.prefix / "share/game/scenes");
    // The marker leads to complete content, so a fallback would succeed and be caught here.
    WriteFile(places.prefix / "bin/marker.txt", places.repository.string());
    const auto result = ContentFolder::Find(places.Search(places.prefix / "bin/game"));
    EXPECT_FALSE(result.folder);
    EXPECT_THAT(result.error, HasSubstr((places.prefix / "share/game").string()));
    EXPECT_THAT(result.error, HasSubstr("missing scenes/"));
    EXPECT_THAT(result.error, HasSubstr("installed beside"));
}

TEST(ContentFolder, AFolderWithoutTheContentNamesWhatIsMissing) {
    struct Case {
        const char* remove;
        const char* missing;
    };
    // The colon ends the list of missing things: with all of assets gone, project.json inside it
    // is not named as well.
    const Case cases[] = {
        {"scenes", "missing scenes/:"},
        {"prefabs", "missing prefabs/:"},
        {"assets/project.json", "missing assets/project.json:"},
        {"assets", "missing assets/:"},
        {"", "missing the folder itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        Places places;
        // Joining an empty name only adds a separator, so the last case removes the flag folder
        // itself.
        fs::path target = places.flag / c.remove;
        fs::remove_all(target);
        ContentSearch search = places.Search(places.build / "app/game");
        // The marker beside the program still leads to a complete repository, so the failure also
        // shows that a bad flag is not passed over.
        search.flagDir = places.flag;
        const auto result = ContentFolder::Find(search);
        EXPECT_FALSE(result.folder);
        EXPECT_THAT(result.error, HasSubstr(places.flag.string()));
        EXPECT_THAT(result.error, HasSubstr("given with --content"));
        EXPECT_THAT(result.error, HasSubstr(c.missing));
    }
}

TEST(ContentFolder, NothingFoundSaysWhereItLookedAndHowToGiveOne) {
    Places places;
    ScopedEnv env(kVariable, "");  // set but empty counts as not set
    const fs::path program = places.temp.Path() / "elsewhere/game";
    const auto result = ContentFolder::Find(places.Search(program));
    EXPECT_FALSE(result.folder);
    // The program's folder is never created, and the error shows the path with its ".." resolved:
    // elsewhere/../share/game becomes share/game.
    EXPECT_THAT(result.error, HasSubstr((places.temp.Path() / "share/game").string()));
    EXPECT_THAT(result.error, HasSubstr((places.temp.Path() / "elsewhere/marker.txt").string()));
    EXPECT_THAT(result.error, HasSubstr("--content DIR"));
    EXPECT_THAT(result.error, HasSubstr(kVariable));
}

}  // namespace
