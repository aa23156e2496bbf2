// settings.json in the data folder: what each kind of file loads as (missing, good, partly or
// wholly broken), that a write keeps the keys it does not know and the bytes of a broken file,
// and that a write that cannot happen is an error, not a crash, whatever the file holds.
#include "core/settings_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/temp_dir.h"
#include "engine/platform/write_permit.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerSettings;
using game::SettingsStore;

// Reads the raw bytes in binary mode, so comparisons see exactly what is on disk with no newline
// translation. A file that cannot be opened yields an empty string rather than a failure, so a
// missing file shows up as a mismatch in the caller's expectation.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One row of the load table: the file's content, the switch values Load must return for it, and
// the warning it must give. Rows are positional, so a new field has to be added in the same place
// in each of them.
struct LoadCase {
    const char* name;
    const char* text;  ///< nullptr: no file
    // Both switches default to on. A row therefore only proves that a value was read from the file
    // when it expects false.
    bool sound;
    bool music;
    const char* warning;  ///< a part of the warning, or nullptr for none
};

class SettingsLoadTest : public testing::TestWithParam<LoadCase> {};

// Runs one table row: write the file if there is one, load it, then check the switches and the
// warning. The warning is checked twice, once in the returned struct and once in the log, because
// Load must report it in both places.
TEST_P(SettingsLoadTest, LoadsWhatIsThereAndKeepsTheRestOnWithAWarningNamingWhatIsWrong) {
    const LoadCase& c = GetParam();
    platform_test::TempDir dir;
    // Tests the pointer, not the length: the "empty file" row has a non-null "" and so does create
    // a file. The stream is a temporary that closes at the end of the statement, which puts the
    // content on disk before Load runs.
    if (c.text) std::ofstream(dir.Path() / "settings.json") << c.text;
    // Has to exist before Load is called, or the warning would be logged with nothing capturing
    // it.
    engine::LogCapture log;
    const game::SettingsLoad loaded = SettingsStore(dir.Path()).Load();
    EXPECT_EQ(loaded.settings.sound, c.sound) << c.name;
    EXPECT_EQ(loaded.settings.music, c.music) << c.name;
    if (c.warning) {
        EXPECT_NE(loaded.warning.find("settings.json"), std::string::npos) << loaded.warning;
        EXPECT_NE(loaded.warning.find(c.warning), std::string::npos) << loaded.warning;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.name;
    } else {
        EXPECT_EQ(loaded.warning, "") << c.name;
    }
}

// Two degrees of damage are told apart. A field of the wrong type falls back alone: with "sound":
// "no" and "music": false, music still loads as false. Broken syntax, a repeated key at any depth
// or too much nesting rejects the whole file, so the "music": false in those rows is expected to
// come back as true. Tests are named by index because GoogleTest names may not hold the spaces
// found in the row names; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsLoadTest,
    testing::Values(
        LoadCase{"missing", nullptr, true, true, nullptr},
        LoadCase{"both given", R"({"sound": true, "music": false})", true, false, nullptr},
        LoadCase{"one given", R"({"sound": false})", false, true, nullptr},
        LoadCase{"other keys only", R"({"best": {"Level1": 3}})", true, true, nullptr},
        LoadCase{"empty file", "", true, true, "not valid JSON"},
        LoadCase{"cut short", R"({"sound": fal)", true, true, "not valid JSON"},
        LoadCase{"not an object", "[false, false]", true, true, "not a JSON object"},
        LoadCase{"a field of the wrong type", R"({"sound": "no", "music": false})", true, false,
                 "field \"sound\" is \"no\""},
        LoadCase{"a number for a switch", R"({"music": 0})", true, true, "field \"music\" is 0"},
        LoadCase{"a key twice", R"({"sound": false, "music": false, "sound": true})", true, true,
                 "key \"sound\" appears twice"},
        LoadCase{"a key twice deep inside", R"({"music": false, "x": [{"a": 1, "a": 2}]})", true,
                 true, "key \"a\" appears twice"},
        LoadCase{
            "nested too deep",
            R"({"music": false, "x": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
            true, true, "nested deeper than 32 levels"}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

// Save must merge into the existing file rather than replace it: "best" and "future" survive,
// sound goes from true to false, and the absent "music" is added.
TEST(SettingsStore, SaveKeepsKeysItDoesNotKnowAndReadsBackWhatItWrote) {
    platform_test::TempDir dir;
    std::ofstream(dir.Path() / "settings.json")
        << R"({"best": {"Level1": 3, "Level2": 1}, "sound": true, "future": [1, 2]})";
    SettingsStore store(dir.Path());
    std::string error;
    ASSERT_TRUE(store.Save(PlayerSettings{false, true}, error)) << error;
    // Compares parsed values, so this test does not depend on the layout or key order of the
    // written file.
    const auto json = nlohmann::json::parse(ReadText(store.Path()));
    EXPECT_EQ(json["best"], nlohmann::json::parse(R"({"Level1": 3, "Level2": 1})"));
    EXPECT_EQ(json["future"], nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(json["sound"], false);
    EXPECT_EQ(json["music"], true);
    const game::SettingsLoad loaded = store.Load();
    EXPECT_FALSE(loaded.settings.sound);
    EXPECT_TRUE(loaded.settings.music);
    // Nothing is left beside it: the temporary file became settings.json.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// The text is cut off before its closing braces, so there is nothing to merge with. The save still
// succeeds, and the old bytes must turn up unchanged under the .bad name.
TEST(SettingsStore, SavingOverABrokenFileMovesItAsideFirst) {
    platform_test::TempDir dir;
    std::ofstream(dir.Path() / "settings.json") << "{\"best\": {\"Level1\": 3";
    std::string error;
    ASSERT_TRUE(SettingsStore(dir.Path()).Save(PlayerSettings{true, false}, error)) << error;
    EXPECT_EQ(ReadText(dir.Path() / "settings.json.bad"), "{\"best\": {\"Level1\": 3");
    EXPECT_FALSE(SettingsStore(dir.Path()).Load().settings.music);
}

TEST(SettingsStore, AWriteThatCannotHappenIsAnErrorAndLeavesTheOldFile) {
    platform_test::TempDir dir;
    std::string error;
    // The folder does not exist and Save is not expected to create it. The message must name the
    // file it could not write.
    EXPECT_FALSE(SettingsStore(dir.Path() / "gone").Save(PlayerSettings{}, error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;

    // A file where the folder should be (permissions would not stop root).
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_FALSE(SettingsStore(dir.Path() / "file").Save(PlayerSettings{}, error));
    EXPECT_EQ(ReadText(dir.Path() / "file"), "x");
}

// The three blocks share one folder and one writer, and run in order: the first must leave no
// file, the second creates one, the third replaces it with a directory. Each has a permit of its
// own, since a refusal stays with the permit and would otherwise block the later blocks.
TEST(SettingsStore, TheRunsStoreWritesOnlyWhatThePermitAllowsAndLeavesWhatItCannotRead) {
    platform_test::TempDir dir;
    engine::platform::BackgroundWriter writer;
    {
        // Another game holds the folder: nothing is written, and nothing is logged per tap.
        engine::platform::WritePermit permit;
        permit.RefuseFolder(engine::platform::WritePermit::FolderRefusal::HeldByAnotherGame,
                            "held");
        std::string error;
        EXPECT_FALSE(SettingsStore(dir.Path(), writer, permit).Save({false, false}, error));
        EXPECT_FALSE(fs::exists(dir.Path() / "settings.json"));
    }
    {
        // Through the writer, read back at once.
        engine::platform::WritePermit permit;
        SettingsStore store(dir.Path(), writer, permit);
        std::string error;
        ASSERT_TRUE(store.Save({true, false}, error)) << error;
        // Loads with no flush in between, so a store must see its own save at once. Music defaults
        // to on, so false can only come from that save.
        EXPECT_FALSE(store.Load().settings.music);
    }
    {
        // Something that is not a file where the settings go: left alone, refused for the run.
        fs::remove(dir.Path() / "settings.json");
        fs::create_directory(dir.Path() / "settings.json");
        engine::platform::WritePermit permit;
        SettingsStore store(dir.Path(), writer, permit);
        const game::SettingsLoad loaded = store.Load();
        EXPECT_TRUE(loaded.settings.sound);
        EXPECT_NE(loaded.warning.find("not a regular file"), std::string::npos) << loaded.warning;
        // Loading was enough to withdraw the permission for this path. The Save below is then
        // refused and the directory stays in place.
        EXPECT_FALSE(permit.MayWrite(store.Path()));
        std::string error;
        EXPECT_FALSE(store.Save({false, false}, error));
        EXPECT_TRUE(fs::is_directory(dir.Path() / "settings.json"));
    }
}

// The second pass overwrites the good file left by the first save with broken text again. With
// settings.json.bad already taken by "first", "second" must go to settings.json.bad.2 instead of
// replacing it.
TEST(SettingsStore, EachBrokenFileMovedAsideGetsANameOfItsOwn) {
    platform_test::TempDir dir;
    for (const char* text : {"first", "second"}) {
        std::ofstream(dir.Path() / "settings.json") << text;
        std::string error;
        ASSERT_TRUE(SettingsStore(dir.Path()).Save({}, error)) << error;
    }
    EXPECT_EQ(ReadText(dir.Path() / "settings.json.bad"), "first");
    EXPECT_EQ(ReadText(dir.Path() / "settings.json.bad.2"), "second");
}

// RecordStars returns true only when it stored a better result. For level 1 the calls give 2
// (stored), 1 (worse), 2 (equal, so not stored) and 3 (stored). False therefore covers "no
// improvement" as well as a refused level or star count.
TEST(SettingsStore, StarsKeepTheBestOfEachLevelBesideTheSwitches) {
    platform_test::TempDir dir;
    std::ofstream(dir.Path() / "settings.json") << R"({"sound": false, "future": 1})";
    SettingsStore store(dir.Path());
    std::string error;
    ASSERT_TRUE(store.RecordStars(1, 2, error)) << error;
    EXPECT_FALSE(store.RecordStars(1, 1, error)) << "a worse result replaced the best";
    EXPECT_FALSE(store.RecordStars(1, 2, error));
    ASSERT_TRUE(store.RecordStars(1, 3, error)) << error;
    ASSERT_TRUE(store.RecordStars(12, 1, error)) << error;
    EXPECT_FALSE(store.RecordStars(2, 4, error)) << "four stars is no result";
    EXPECT_FALSE(store.RecordStars(0, 1, error));

    const game::SettingsLoad loaded = store.Load();
    EXPECT_EQ(loaded.warning, "");
    // Compares the whole map, so the refused levels 0 and 2 must not have left an entry either.
    EXPECT_EQ(loaded.bestStars, (std::map<std::int32_t, int>{{1, 3}, {12, 1}}));
    EXPECT_FALSE(loaded.settings.sound) << "the switches changed with the stars";
    EXPECT_EQ(nlohmann::json::parse(ReadText(store.Path()))["future"], 1);
    // The switches' own save leaves the stars alone.
    ASSERT_TRUE(store.Save(PlayerSettings{true, true}, error)) << error;
    EXPECT_EQ(store.Load().bestStars.size(), 2u);
}

// Bad entries are dropped one by one: level 1 still loads and so does the music switch. Only a
// "stars" value of the wrong shape, such as an array, is rejected as a whole.
TEST(SettingsStore, StarsThatAreNoResultAreSkippedWithAWarning) {
    platform_test::TempDir dir;
    std::ofstream(dir.Path() / "settings.json")
        << R"({"stars": {"1": 3, "two": 2, "3": 9, "4": "lots"}, "music": false})";
    const game::SettingsLoad loaded = SettingsStore(dir.Path()).Load();
    EXPECT_EQ(loaded.bestStars, (std::map<std::int32_t, int>{{1, 3}}));
    EXPECT_FALSE(loaded.settings.music);
    EXPECT_NE(loaded.warning.find("\"two\""), std::string::npos) << loaded.warning;
    EXPECT_NE(loaded.warning.find("\"3\": 9"), std::string::npos) << loaded.warning;
    std::ofstream(dir.Path() / "settings.json") << R"({"stars": [3, 2]})";
    EXPECT_NE(SettingsStore(dir.Path()).Load().warning.find("not a table"), std::string::npos);
}

// Covers the value and the key: "04" holds a valid count of 2, but a level written with a leading
// zero is not accepted as level 4.
TEST(SettingsStore, StarCountsOutOfRangeAreNoResultHoweverLargeAndGiveWayToARealOne) {
    platform_test::TempDir dir;
    // 2^32 + 2 and 2^64 - 2 would read as 2 through a cut to 32 bits or a wrap to signed.
    std::ofstream(dir.Path() / "settings.json")
        << R"({"stars": {"1": 4294967298, "2": 18446744073709551614, "3": -1, "04": 2}})";
    SettingsStore store(dir.Path());
    const game::SettingsLoad loaded = store.Load();
    EXPECT_TRUE(loaded.bestStars.empty());
    for (const char* shown : {"\"1\": 4294967298", "\"2\": 18446744073709551614", "\"04\""})
        EXPECT_NE(loaded.warning.find(shown), std::string::npos) << loaded.warning;
    std::string error;
    // One star is the lowest result used here. Had the stored 4294967298 been taken for 2, or
    // compared as a large number, this call would have returned false and the level would have
    // stayed stuck.
    ASSERT_TRUE(store.RecordStars(1, 1, error)) << error;
    EXPECT_EQ(store.Load().bestStars, (std::map<std::int32_t, int>{{1, 1}}));
}

TEST(SettingsStore, UnknownValuesAreWrittenBackAsTheyWereRead) {
    platform_test::TempDir dir;
    const std::string big = "123456789012345678901234567890";
    const std::string kept[] = {big,      "1.10",        "-0.0",
                                "1e-300", R"("\u00e9")", R"({"n": [18446744073709551616]})"};
    std::string text = "{";
    // Each member ends in a comma and a space, so the "stars" member can be appended directly
    // after the loop.
    for (std::size_t i = 0; i < std::size(kept); ++i)
        text += fmt::format("\"k{}\": {}, ", i, kept[i]);
    text += R"("stars": {"7": 2, "old": 99999999999999999999}})";
    std::ofstream(dir.Path() / "settings.json") << text;
    SettingsStore store(dir.Path());
    std::string error;
    ASSERT_TRUE(store.Save(PlayerSettings{false, true}, error)) << error;
    // A second write through the other path, so the values must survive two rounds of reading and
    // writing.
    ASSERT_TRUE(store.RecordStars(3, 3, error)) << error;
    const std::string written = ReadText(store.Path());
    // Searches the raw text, because parsing it would hide the very changes being looked for. This
    // also fixes the layout: one space after the colon, and nested values kept on one line.
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_NE(written.find(fmt::format("\"k{}\": {}", i, kept[i])), std::string::npos)
            << kept[i] << " in " << written;
    // An entry under "stars" that is no result is skipped on loading but must still be written
    // back.
    EXPECT_NE(written.find(R"("old": 99999999999999999999)"), std::string::npos) << written;
    EXPECT_EQ(store.Load().bestStars, (std::map<std::int32_t, int>{{3, 3}, {7, 2}}));
}

TEST(SettingsStore, DeepNestingIsMovedAsideAndTheResultStillKept) {
    platform_test::TempDir dir;
    // Deep enough that walking it value by value would overflow the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(dir.Path() / "settings.json") << R"({"x": )" << deep << "}";
    SettingsStore store(dir.Path());
    std::string error;
    ASSERT_TRUE(store.RecordStars(2, 3, error)) << error;
    // The 7 extra bytes are the six of {"x": and the closing brace, so 200007 in all: the file was
    // moved aside whole.
    EXPECT_EQ(ReadText(dir.Path() / "settings.json.bad").size(), deep.size() + 7);
    const game::SettingsLoad loaded = store.Load();
    EXPECT_EQ(loaded.warning, "");
    EXPECT_EQ(loaded.bestStars, (std::map<std::int32_t, int>{{2, 3}}));
}

// The limit is 1 MiB, 1048576 bytes. The new stars entry does not fit into 8 spare bytes but does
// into 200, so one pass must refuse the write and the other must make it.
TEST(SettingsStore, NeverWritesAFileLargerThanItsReaderTakes) {
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    for (const std::size_t room : {std::size_t(8), std::size_t(200)}) {
        platform_test::TempDir dir;
        // Compact, just under the limit: written one member a line, with the stars added.
        const std::string text = R"({"pad":")" + std::string(kLimit - room - 10, 'x') + R"("})";
        std::ofstream(dir.Path() / "settings.json") << text;
        SettingsStore store(dir.Path());
        std::string error;
        // Kept in a variable rather than asserted, since the right answer depends on the room. The
        // size and the clean load below must hold either way.
        const bool written = store.RecordStars(5, 2, error);
        EXPECT_LE(fs::file_size(store.Path()), kLimit) << room;
        EXPECT_EQ(store.Load().warning, "") << room;
        if (room == 8) {
            EXPECT_FALSE(written);
            EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
            EXPECT_EQ(ReadText(store.Path()), text) << "the old file stands";
        } else {
            EXPECT_TRUE(written) << error;
            EXPECT_EQ(store.Load().bestStars.size(), 1u);
        }
    }
}

TEST(SettingsStore, AFileReachedThroughALinkIsLeftAloneAndNotWritten) {
    platform_test::TempDir dir;
    fs::create_directory(dir.Path() / "data");
    std::ofstream(dir.Path() / "elsewhere.json") << R"({"music": false})";
    fs::create_symlink(dir.Path() / "elsewhere.json", dir.Path() / "data/settings.json");
    engine::platform::BackgroundWriter writer;
    engine::platform::WritePermit permit;
    SettingsStore store(dir.Path() / "data", writer, permit);
    const game::SettingsLoad loaded = store.Load();
    // The link's target says false, so true shows that the default was used and the target was not
    // read.
    EXPECT_TRUE(loaded.settings.music) << "read through the link";
    EXPECT_NE(loaded.warning.find("symbolic link"), std::string::npos) << loaded.warning;
    std::string error;
    EXPECT_FALSE(store.Save({false, false}, error));
    // Comes before the checks, so that a write wrongly queued by Save cannot land after them and
    // go unnoticed.
    writer.Flush();
    EXPECT_EQ(ReadText(dir.Path() / "elsewhere.json"), R"({"music": false})");
    // Writing a temporary file and renaming it over the path would leave the target intact but
    // replace the link, so the link is checked separately.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "data/settings.json"));
}

TEST(SettingsStore, TheRunsStoreRemovesTemporaryFilesAKillLeftBehind) {
    platform_test::TempDir dir;
    for (const char* name : {"settings.json.tmp.41.0", "settings.json.tmp.41.1"})
        std::ofstream(dir.Path() / name) << "{";
    std::ofstream(dir.Path() / "settings.json") << R"({"music": false})";
    engine::platform::BackgroundWriter writer;
    {
        // A game that does not hold the folder leaves the holder's files alone.
        engine::platform::WritePermit permit;
        permit.RefuseFolder(engine::platform::WritePermit::FolderRefusal::HeldByAnotherGame,
                            "held");
        // Only the side effect of this load matters, so its result is dropped.
        SettingsStore(dir.Path(), writer, permit).Load();
        EXPECT_TRUE(fs::exists(dir.Path() / "settings.json.tmp.41.0"));
    }
    engine::platform::WritePermit permit;
    EXPECT_FALSE(SettingsStore(dir.Path(), writer, permit).Load().settings.music);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    // Exactly one name may remain, so the unspecified order of directory iteration does not
    // matter.
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
}

}  // namespace
