// Whole runs on a data folder the game may not, or cannot, write: it plays on, says why, and
// leaves what the folder holds as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "core/save_file.h"
#include "engine/platform/data_folder.h"
#include "engine/render/image.h"
#include "run_hoophop.h"

namespace app_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;

// Prepares a data folder in some awkward state, runs the game on it as a child process, then
// compares what is left on disk with what was there. The folder may be held by this test process,
// be a plain file, or contain a FIFO where the save belongs. ReadBytes and WriteBytes handle raw
// contents so that a changed byte shows, and WinIn gives the bot runs their common arguments.
// Where a test holds the folder, its DataFolder result has to outlive the child's run.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators take every byte, whitespace included. A file that cannot be
    // opened gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the game starts.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string WinIn(const std::filesystem::path& data) {
    return "--headless --autoplay win --seed 3 --seconds 120 --data-dir " + data.string();
}

TEST(DataFolderRun, ASecondGameOnAFolderInUseSaysSoPlaysAndSavesNothing) {
    const auto dir = FreshFolder("folder-in-use");
    // Kept in memory as the reference for the byte comparison at the end. The save is at level 3,
    // so a win leads to Level4.
    const Bytes saved = game::WriteSaveFile({3, 40, true});
    WriteBytes(dir / "playerinfo.dat", saved);
    // This test process is the first game.
    auto first = engine::platform::DataFolder::OpenAt(dir);
    // Without this the folder might not be held at all, and the run below would prove nothing
    // about a second game.
    ASSERT_EQ(first.folder->Refusal(), engine::platform::WritePermit::FolderRefusal::None);

    const RunResult run = RunHoophop(WinIn(dir));

    // Being unable to save is reported in the output, not through the exit code.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("in use by another Hoop Hop"));
    EXPECT_THAT(run.output, HasSubstr("without saving"));
    // It played from the holder's save, and won, without touching it.
    EXPECT_THAT(run.output, HasSubstr("scene Level4 (level 4"));
    EXPECT_EQ(ReadBytes(dir / "playerinfo.dat"), saved);
}

TEST(DataFolderRun, TheStartScreenSaysWhenProgressWillNotBeSaved) {
    // The notice is a dark strip along the bottom of the menu, where the track's sky shows
    // otherwise.
    auto stripIsDark = [](const std::filesystem::path& data, const std::filesystem::path& shot) {
        const RunResult run = RunHoophop("--headless --seed 3 --data-dir " + data.string() +
                                         " --screenshot " + shot.string() + " --at 1.5");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::string error;
        const auto image = engine::render::LoadPng(shot, error);
        if (!image) {
            // An ASSERT macro returns void and cannot be used in a lambda that returns bool, so
            // the failure is recorded and false returned by hand.
            ADD_FAILURE() << error;
            return false;
        }
        // A point near the left edge and 30 pixels above the bottom, inside the strip.
        const engine::render::Color c = image->At(image->width / 10, image->height - 30);
        // The cut is on the sum of the channels: 0.4 in each gives 1.2 and counts as dark, 0.5 in
        // each gives 1.5 and does not.
        return c.r + c.g + c.b < 1.4f;
    };
    const auto dir = FreshFolder("start-screen-notice");
    std::filesystem::create_directories(dir / "held");
    // Not read again, but it must stay in scope: it holds the folder while the game runs.
    auto first = engine::platform::DataFolder::OpenAt(dir / "held");
    EXPECT_TRUE(stripIsDark(dir / "held", dir / "held.png"));
    // The control: with the same seed and moment but a folder nobody holds, the same spot must be
    // bright.
    EXPECT_FALSE(stripIsDark(dir / "free", dir / "free.png"));
}

TEST(DataFolderRun, ADiskThatFillsUpKeepsTheWinInTheRunningGameAndSaysSoOnce) {
    const auto dir = FreshFolder("disk-full");
    const Bytes saved = game::WriteSaveFile({3, 40, true});
    WriteBytes(dir / "playerinfo.dat", saved);
    // No file of the run may grow at all, as on a full disk; the run wins Level3, then plays on.
    const RunResult run = RunCommand("ulimit -f 0; trap '' XFSZ; " + std::string(HOOPHOP_BIN) +
                                     " --headless --autoplay win --levels 2 --seed 3 --seconds 300"
                                     " --data-dir " +
                                     dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("won: the win screen"));
    // The next level is the won one's successor, with its coins, not the disk's older save.
    EXPECT_THAT(run.output, HasSubstr("lost level 4"));
    EXPECT_EQ(ReadBytes(dir / "playerinfo.dat"), saved);
    const std::string failed = "could not write " + (dir / "playerinfo.dat").string();
    const auto first = run.output.find(failed);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(failed, first + 1), std::string::npos) << "said more than once";
    EXPECT_THAT(run.output, HasSubstr("writes of " + (dir / "playerinfo.dat").string() +
                                      " failed in this run"));
}

TEST(DataFolderRun, AFileInPlaceOfTheFolderStillPlays) {
    const auto dir = FreshFolder("folder-is-a-file");
    std::ofstream(dir / "data") << "a file";

    const RunResult run = RunHoophop(WinIn(dir / "data"));

    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("cannot be used"));
    // There is no save to read, so play starts at level 1 and the win leads to level 2.
    EXPECT_THAT(run.output, HasSubstr("scene Level2 (level 2"));
    EXPECT_EQ(ReadBytes(dir / "data"), (Bytes{'a', ' ', 'f', 'i', 'l', 'e'}));
}

TEST(DataFolderRun, AFifoInPlaceOfTheSaveIsMovedAsideAndTheWinIsSaved) {
    const auto dir = FreshFolder("save-is-a-fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a game that simply
    // opened its save would hang here.
    ASSERT_EQ(::mkfifo((dir / "playerinfo.dat").c_str(), 0644), 0);

    const RunResult run = RunHoophop(WinIn(dir));

    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("a FIFO"));
    // The FIFO must still exist under the new name: it is moved, not deleted.
    EXPECT_EQ(std::filesystem::status(dir / "playerinfo.dat.bad").type(),
              std::filesystem::file_type::fifo);
    // Parsed with the game's own reader, so the new file must be a valid save and not merely
    // exist.
    const auto read = game::ReadSaveFile(ReadBytes(dir / "playerinfo.dat"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.data.level, 2);
}

}  // namespace
}  // namespace app_test
