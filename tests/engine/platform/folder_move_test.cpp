// Moving an earlier version's data folder to its new place: whatever the two places held before,
// every file is somewhere afterwards, and nothing at the new place is overwritten.
#include "engine/platform/folder_move.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "engine/platform/folder_lock.h"
#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::FolderLock;
using engine::platform::FolderMove;
using engine::platform::MoveFolder;
using platform_test::TempDir;
using testing::HasSubstr;
namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;  // relative path -> content

Tree Read(const fs::path& root) {
    Tree tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto bytes = platform_test::ReadBytes(entry.path());
        tree[entry.path().lexically_relative(root).string()] =
            std::string(bytes.begin(), bytes.end());
    }
    return tree;
}

void Write(const fs::path& root, const Tree& tree) {
    for (const auto& [path, text] : tree) {
        fs::create_directories((root / path).parent_path());
        platform_test::WriteFile(root / path, text);
    }
}

struct MoveCase {
    const char* name;
    Tree old;
    std::optional<Tree> existing;  ///< the new place's files; nullopt: no folder there
    FolderMove::Outcome outcome;
    Tree keptInOld;  ///< what stays at the old place
};

class MovingAFolder : public testing::TestWithParam<MoveCase> {};

TEST_P(MovingAFolder, LosesNothingAndOverwritesNothing) {
    const MoveCase& c = GetParam();
    TempDir temp;
    const fs::path home = temp.Path() / "share";
    const fs::path from = home / "Maker" / "Game";
    const fs::path to = home / "game";
    fs::create_directories(from);
    Write(from, c.old);
    if (c.existing) {
        fs::create_directories(to);
        Write(to, *c.existing);
    }

    const FolderMove move = MoveFolder(from, to, home);

    EXPECT_EQ(move.outcome, c.outcome) << move.Describe();
    Tree expectedNew = c.existing.value_or(Tree{});
    for (const auto& [path, text] : c.old)
        if (!c.keptInOld.contains(path)) expectedNew.emplace(path, text);
    EXPECT_EQ(Read(to), expectedNew);
    EXPECT_EQ(Read(from), c.keptInOld);
    // The old folder and its maker's folder go once nothing is left in them, never the home.
    EXPECT_EQ(fs::exists(from), !c.keptInOld.empty());
    EXPECT_EQ(fs::exists(home / "Maker"), !c.keptInOld.empty());
    EXPECT_TRUE(fs::is_directory(home));
    EXPECT_THAT(move.Describe(), HasSubstr(from.string()));
    EXPECT_THAT(move.Describe(), HasSubstr(to.string()));
    for (const auto& [path, text] : c.keptInOld)
        EXPECT_THAT(move.Describe(), HasSubstr(path));
}

const Tree kPlayed = {{"playerinfo.dat", "level 7"},
                      {"settings.json", "{\"sound\": false}"},
                      {"logs/engine.log", "old run"},
                      {"logs/ads.log", "[info] shown"},
                      {"analytics/app-events.jsonl", "{}"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MovingAFolder,
    testing::Values(
        MoveCase{"NoNewFolderYet", kPlayed, std::nullopt, FolderMove::Outcome::Moved, {}},
        // A new folder that a run with the old one in use already began: its files win, the
        // old ones of the same name stay where they were, to be looked at; the folders both
        // have are merged.
        MoveCase{"ANewFolderWithFilesOfItsOwn",
                 kPlayed,
                 Tree{{"logs/engine.log", "new run"}, {"notes.txt", "mine"}},
                 FolderMove::Outcome::PartlyMoved,
                 {{"logs/engine.log", "old run"}}},
        MoveCase{"AnEmptyNewFolder", kPlayed, Tree{}, FolderMove::Outcome::Moved, {}},
        MoveCase{"AnEmptyOldFolder", {}, std::nullopt, FolderMove::Outcome::Moved, {}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MoveFolder, WithoutAnOldFolderDoesNothing) {
    TempDir temp;
    const FolderMove move = MoveFolder(temp.Path() / "old", temp.Path() / "new", temp.Path());
    EXPECT_EQ(move.outcome, FolderMove::Outcome::NothingToMove);
    EXPECT_EQ(move.Describe(), "");
    EXPECT_FALSE(fs::exists(temp.Path() / "new"));
}

TEST(MoveFolder, LeavesAFolderAnotherGameHoldsAlone) {
    TempDir temp;
    Write(temp.Path() / "old", kPlayed);
    FolderLock held;
    std::string why;
    ASSERT_EQ(FolderLock::TryLock(temp.Path() / "old", held, why), FolderLock::Outcome::Locked);

    const FolderMove move = MoveFolder(temp.Path() / "old", temp.Path() / "new", temp.Path());

    EXPECT_EQ(move.outcome, FolderMove::Outcome::InUse);
    EXPECT_THAT(move.Describe(), HasSubstr("later start"));
    EXPECT_EQ(Read(temp.Path() / "old"), kPlayed);
    EXPECT_FALSE(fs::exists(temp.Path() / "new"));
}

TEST(MoveFolder, CopiesAcrossFileSystems) {
    // The data home on another file system than the old folder: no rename can do it.
    struct stat shm {};
    struct stat tmp {};
    TempDir temp;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(temp.Path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path other = fs::path("/dev/shm") / temp.Path().filename();
    fs::create_directories(other);
    Write(temp.Path() / "old", kPlayed);

    const FolderMove move = MoveFolder(temp.Path() / "old", other / "new", temp.Path());

    EXPECT_EQ(move.outcome, FolderMove::Outcome::Moved) << move.Describe();
    EXPECT_EQ(Read(other / "new"), kPlayed);
    EXPECT_FALSE(fs::exists(temp.Path() / "old"));
    fs::remove_all(other);
}

}  // namespace
