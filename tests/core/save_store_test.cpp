/*
 * Saves and loads player data in a real temporary folder and checks what is on disk afterwards.
 * Tests plant files with plain streams, then call the store, whose system calls go through FileOps
 * so that an override can make one fail. Loading decides what saving may do: a missing or
 * moved-aside file leaves the way free, while one that could not be read or moved blocks later
 * saves. In the SaveStore tests the file is written when Save returns; the SaveStoreRun tests add
 * a background writer and a write permit, so Load or Flush comes before a look at the disk.
 */
#include "core/save_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "core/save_file.h"
#include "core/save_fixtures.h"
#include "engine/log/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/replace_file.h"
#include "engine/platform/write_permit.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::platform::FileOps;
using engine::platform::WritePermit;
using game::PlayerData;
using game::SaveLoadStatus;
using game::SaveStore;
using save_fixtures::Bytes;

// The game manager's own starting values, which must survive every failed load.
constexpr PlayerData kDefaults{1, 0, true};

// A file that is missing or cannot be opened reads as no bytes, the same as an empty one.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Temporary files of a save still lying in the folder.
int Leftovers(const fs::path& folder) {
    int count = 0;
    // The prefix matches the bare temporary name as well as numbered ones such as
    // playerinfo.dat.tmp.4242.7, but not the .bad copies.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("playerinfo.dat.tmp")) ++count;
    return count;
}

// Goes around the store and its FileOps, so a planted file is neither counted nor hit by an
// injected fault.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A fresh, empty data folder per test; the cases run as separate processes in parallel.
class SaveFolder {
public:
    // The path is the same for every SaveFolder of one test, so only one may be alive at a time; a
    // second would wipe the first. Loops rely on the earlier one being destroyed before the next
    // is made.
    SaveFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // Parameterized tests have a slash in their names, which would otherwise turn into a
        // nested folder.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        m_Path =
            fs::temp_directory_path() / ("hoop_save_" + std::to_string(::getpid()) + "_" + name);
        // Process ids are reused, so an earlier run may have left a folder of this name behind.
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    // One test takes away write permission, without which the files inside could not be deleted,
    // so the permissions come back first. Errors go into a code because an exception leaving a
    // destructor would end the program.
    ~SaveFolder() {
        std::error_code ec;
        fs::permissions(m_Path, fs::perms::owner_all, ec);
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// The one call that FaultyOps spoils. StuckWrite differs from the rest: it reports no error, only
// that nothing was written.
enum class Step {
    None,
    OpenToRead,
    Read,
    Create,
    Write,
    Fsync,
    Close,
    Rename,
    MoveAside,
    StuckWrite
};

// Real system calls, except that one step fails the way a full or broken disk would.
class FaultyOps : public FileOps {
public:
    // May be changed in the middle of a test: a store can first work, then fail, then recover on
    // the same object.
    Step failAt = Step::None;
    int error = ENOSPC;
    // Counts from construction and is not reset, so under Step::Write only the object's very first
    // write gets through, at half its size.
    int writes = 0;
    // Failed calls count too, so zero means that no sync was even tried.
    int fsyncs = 0;

    int Open(const char* path, int flags, mode_t mode) override {
        if (failAt == Step::Create && (flags & O_CREAT)) return Fail();
        // O_RDONLY is zero on the usual platforms, so it has to be compared under the access mask
        // and cannot be tested as a bit. Folders are also opened read-only, and the O_DIRECTORY
        // check lets those through.
        if (failAt == Step::OpenToRead && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY))
            return Fail();
        return FileOps::Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* data, size_t size) override {
        return failAt == Step::Read ? Fail() : FileOps::Read(fd, data, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++writes;
        // Zero bytes written is not an error and sets no errno; a caller that simply loops until
        // all is written would never finish.
        if (failAt == Step::StuckWrite) return 0;
        // Half of the file lands on disk before the disk fills up.
        if (failAt == Step::Write && writes > 1) return Fail();
        // A buffer of 152 bytes puts 76 in the file and returns 76, as a short write does.
        if (failAt == Step::Write) size /= 2;
        return FileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        ++fsyncs;
        return failAt == Step::Fsync ? Fail() : FileOps::Fsync(fd);
    }
    // The descriptor is really closed before the failure is reported, so the injected fault does
    // not leak it.
    int Close(int fd) override {
        const int result = FileOps::Close(fd);
        return failAt == Step::Close ? Fail() : result;
    }
    int Rename(const char* from, const char* to) override {
        return failAt == Step::Rename ? Fail() : FileOps::Rename(from, to);
    }
    // Moving a bad save aside goes through this call and putting a new save in place through
    // Rename, so each can fail without the other.
    int RenameNoReplace(const char* from, const char* to) override {
        return failAt == Step::MoveAside ? Fail() : FileOps::RenameNoReplace(from, to);
    }

private:
    // Follows the system call convention, -1 with the reason in errno, which is what the store
    // turns into its error text.
    int Fail() {
        errno = error;
        return -1;
    }
};

// Hands the data over a few bytes at a time, with an interruption first, as slow media may.
class TrickleOps : public FileOps {
public:
    bool interrupted = false;
    // The first call writes nothing and reports EINTR, so the caller must repeat it with the same
    // data. After that at most 7 bytes go per call: 152 bytes take 22 calls, the last one with 5.
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (!interrupted) {
            interrupted = true;
            errno = EINTR;
            return -1;
        }
        return FileOps::Write(fd, data, std::min<size_t>(size, 7));
    }
};

// The second round saves over the first file, so both creating and replacing are covered.
TEST(SaveStore, SavesAndLoadsTheValues) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    engine::LogCapture capture;
    for (const PlayerData data : {PlayerData{4, 125, false}, PlayerData{5, 150, true}}) {
        ASSERT_TRUE(store.Save(data).ok);
        // Compared straight after Save, before any load: this kind of store has finished writing
        // when Save returns.
        EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), game::WriteSaveFile(data));
        PlayerData loaded = kDefaults;
        EXPECT_TRUE(store.LoadInto(loaded));
        EXPECT_EQ(loaded, data);
    }
    EXPECT_EQ(Leftovers(folder.Path()), 0);
    EXPECT_FALSE(fs::exists(store.BadPath()));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

TEST(SaveStore, FirstRunWithoutAFileKeepsTheDefaultsAndWritesNothing) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    engine::LogCapture capture;
    PlayerData data = kDefaults;
    EXPECT_EQ(store.Load().status, SaveLoadStatus::Missing);
    // False means that nothing was loaded, and the caller's values must then be untouched.
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
}

TEST(SaveStore, ReadsALevelBelowOneAsOneAndACoinTotalBelowZeroAsZero) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        PlayerData stored, loaded;
        const char* warning;  // nullptr: none
    } cases[] = {
        {{kMin, 40, false}, {1, 40, false}, "level"}, {{-3, 40, false}, {1, 40, false}, "level"},
        {{0, 40, false}, {1, 40, false}, "level"},    {{1, 40, false}, {1, 40, false}, nullptr},
        {{9, 40, false}, {9, 40, false}, nullptr},    {{4, -1, true}, {4, 0, true}, "coin"},
        {{4, kMin, true}, {4, 0, true}, "coin"},      {{0, -5, true}, {1, 0, true}, "coin"},
        {{4, 0, true}, {4, 0, true}, nullptr},
    };
    SaveFolder folder;
    // One store serves all the cases, so it must warn again when the file changes: the level of -3
    // is reported although the level before it was reported too.
    SaveStore store(folder.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.level << " " << c.stored.coin);
        // Written around Save, so the reader meets the out-of-range numbers themselves in the
        // file.
        WriteBytes(store.Path(), game::WriteSaveFile(c.stored));
        engine::LogCapture capture;
        const game::SaveLoad load = store.Load();
        ASSERT_TRUE(load.Loaded()) << load.error;
        EXPECT_EQ(load.data, c.loaded);
        if (c.warning) {
            EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning));
        } else {
            EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
        }
        // Each scene load reads the save again; the same file is not warned about twice.
        capture.Clear();
        // The correction is applied on every load; only the warning is held back the second time.
        EXPECT_EQ(store.Load().data, c.loaded);
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
    }
}

// The library name is not compared with the game's own; the table of broken saves shows that it
// still has to be present and well formed.
TEST(SaveStore, ReadsAFileWrittenWithAnotherLibraryName) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    WriteBytes(store.Path(), game::WriteSaveFile(PlayerData{6, 7, true}, "Other.Scripts"));
    PlayerData data = kDefaults;
    EXPECT_TRUE(store.LoadInto(data));
    EXPECT_EQ(data, (PlayerData{6, 7, true}));
}

// Loads `bytes` as the save and checks the whole recovery: defaults kept, file moved aside
// whole, a warning naming the file, and the next save starting a fresh file.
void ExpectMovedAside(const Bytes& bytes, std::string_view field) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    WriteBytes(store.Path(), bytes);
    engine::LogCapture capture;

    PlayerData data = kDefaults;
    // This call does the moving, so the LoadInto below finds no file at all and must leave the
    // defaults alone for that reason.
    const game::SaveLoad load = store.Load();
    EXPECT_EQ(load.status, SaveLoadStatus::MovedAside);
    EXPECT_EQ(load.movedTo, store.BadPath());
    EXPECT_NE(load.error.find(field), std::string::npos) << load.error;
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_FALSE(fs::exists(store.Path()));
    EXPECT_EQ(ReadBytes(store.BadPath()), bytes);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, store.Path().string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "playerinfo.dat.bad"));

    // With the bad file out of the way the store may write again, unlike after a failed move or an
    // unreadable file.
    ASSERT_TRUE(store.Save(PlayerData{2, 10, false}).ok);
    EXPECT_TRUE(store.LoadInto(data));
    EXPECT_EQ(data, (PlayerData{2, 10, false}));
    // Checked again because the new save must not disturb the copy that was set aside.
    EXPECT_EQ(ReadBytes(store.BadPath()), bytes);
}

class SaveStoreBroken : public testing::TestWithParam<save_fixtures::BrokenSave> {};

// Uses the field of each row but not its offset; the store's error text is only searched for the
// name.
TEST_P(SaveStoreBroken, KeepsTheDefaultsAndMovesTheFileAside) {
    ExpectMovedAside(GetParam().bytes, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveStoreBroken, testing::ValuesIn(save_fixtures::BrokenSaves()),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// Lengths 0 to 151 of the 152-byte file; the full length is left out because it is a good save.
TEST(SaveStore, MovesAsideAFileCutAtEveryLength) {
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectMovedAside(Bytes(good.begin(), good.begin() + length), "");
    }
}

TEST(SaveStore, EveryFileMovedAsideKeepsANameOfItsOwn) {
    // Three broken saves in a row, as three runs would meet them: none may overwrite the copy of
    // an earlier one, which may be the last trace of the player's progress.
    SaveFolder folder;
    SaveStore store(folder.Path());
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    const Bytes broken[] = {Bytes(good.begin(), good.begin() + 60), Bytes{}, Bytes(9, 0xEE)};
    // The first copy takes the plain name and later ones count from 2.
    const fs::path expected[] = {store.BadPath(), folder.Path() / "playerinfo.dat.bad.2",
                                 folder.Path() / "playerinfo.dat.bad.3"};
    for (std::size_t i = 0; i < std::size(broken); ++i) {
        WriteBytes(store.Path(), broken[i]);
        const game::SaveLoad load = store.Load();
        EXPECT_EQ(load.status, SaveLoadStatus::MovedAside);
        EXPECT_EQ(load.movedTo, expected[i]);
    }
    // The copies are compared only after the last move, so that one overwritten by a later move
    // would show.
    for (std::size_t i = 0; i < std::size(broken); ++i)
        EXPECT_EQ(ReadBytes(expected[i]), broken[i]) << expected[i];
}

// Covers a pipe that would block on opening, a link to a device that never reaches its end, and a
// folder. All three must be turned away without reading them to the end, and must free the path
// for the next save.
TEST(SaveStore, RefusesWhatIsNotARegularFileAtOnceAndMovesItAside) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    } cases[] = {
        // Opening a FIFO to read waits for a writer that never comes.
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         fs::file_type::fifo},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         fs::file_type::symlink},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        SaveStore store(folder.Path());
        c.make(store.Path());
        engine::LogCapture capture;
        // A load that blocks ends the test here instead of hanging it.
        ::alarm(10);
        PlayerData data = kDefaults;
        const game::SaveLoad load = store.Load();
        ::alarm(0);
        EXPECT_EQ(load.status, SaveLoadStatus::MovedAside) << load.error;
        EXPECT_FALSE(store.LoadInto(data));
        EXPECT_EQ(data, kDefaults);
        // symlink_status does not follow links, so this shows that the link itself was moved and
        // not what it points to.
        EXPECT_EQ(fs::symlink_status(store.BadPath()).type(), c.type);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, store.Path().string()));
        // An ordinary file can take the path again, so the player's next save is not lost.
        EXPECT_TRUE(store.Save(PlayerData{3, 3, true}).ok);
        EXPECT_EQ(store.Load().data, (PlayerData{3, 3, true}));
    }
}

TEST(SaveStore, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    // The file may hold the player's progress; this run just could not get at it.
    const struct {
        const char* name;
        Step step;
        int error;
    } cases[] = {
        {"permission denied", Step::OpenToRead, EACCES},
        {"too many open files", Step::OpenToRead, EMFILE},
        {"I/O error on open", Step::OpenToRead, EIO},
        {"interrupted every time", Step::OpenToRead, EINTR},
        {"I/O error on read", Step::Read, EIO},
    };
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        FaultyOps ops;
        SaveStore store(folder.Path(), ops);
        WriteBytes(store.Path(), good);
        // Set once the good file is in place and the store is built, so only the load meets the
        // fault.
        ops.failAt = c.step;
        ops.error = c.error;
        engine::LogCapture capture;

        PlayerData data = kDefaults;
        // In the EINTR case every attempt is interrupted, so the load has to give up at some point
        // instead of retrying for ever.
        const game::SaveLoad load = store.Load();
        EXPECT_EQ(load.status, SaveLoadStatus::Unreadable);
        EXPECT_FALSE(store.LoadInto(data));
        EXPECT_EQ(data, kDefaults);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, store.Path().string()));

        // Not even once the fault has passed: the defaults played since must not replace it.
        ops.failAt = Step::None;
        // The store remembers the failed read. Without that, this save of the starting values
        // would replace level 4 and 125 coins.
        EXPECT_FALSE(store.Save(PlayerData{1, 0, true}).ok);
        EXPECT_EQ(ReadBytes(store.Path()), good);
        EXPECT_FALSE(fs::exists(store.BadPath()));
    }
}

TEST(SaveStore, ABadFileThatCannotBeMovedAsideIsNotWrittenOver) {
    SaveFolder folder;
    FaultyOps ops;
    ops.failAt = Step::MoveAside;
    ops.error = EACCES;
    SaveStore store(folder.Path(), ops);
    // Two bytes are a save cut short in its header, so the reader rejects the content and the
    // store tries to move the file.
    WriteBytes(store.Path(), {0x00, 0x01});
    engine::LogCapture capture;
    PlayerData data = kDefaults;
    const game::SaveLoad load = store.Load();
    // Failed means that the content was read and found bad but could not be set aside; Unreadable
    // is kept for files whose content was never seen.
    EXPECT_EQ(load.status, SaveLoadStatus::Failed);
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
    // The fault still set hits only the move aside, which a save does not use, so the refusal
    // comes from the store remembering the failed load.
    EXPECT_FALSE(store.Save(PlayerData{2, 2, true}).ok);
    EXPECT_EQ(ReadBytes(store.Path()), (Bytes{0x00, 0x01}));
}

// Fails each step of a save in turn. The new bytes go into a temporary file that is renamed over
// the old one at the end, so a failure at or before the rename must leave the old bytes in place.
TEST(SaveStore, AFailedSaveLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        Step step;
        const char* logged;
    } cases[] = {
        {"create", Step::Create, "create"},
        {"write", Step::Write, "write"},
        {"no progress", Step::StuckWrite, "write"},
        {"fsync", Step::Fsync, "fsync"},
        {"close", Step::Close, "close"},
        {"rename", Step::Rename, "rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        FaultyOps ops;
        SaveStore store(folder.Path(), ops);
        // Runs before the fault is set, so there is an old file to protect.
        ASSERT_TRUE(store.Save(PlayerData{4, 125, true}).ok);
        const Bytes before = ReadBytes(store.Path());

        ops.failAt = c.step;
        engine::LogCapture capture;
        const game::SaveWrite write = store.Save(PlayerData{5, 999, false});
        EXPECT_FALSE(write.ok);
        // The error names the step that failed; a write that makes no progress is reported as a
        // write as well.
        EXPECT_NE(write.error.find(c.logged), std::string::npos) << write.error;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(ReadBytes(store.Path()), before);
        // The failed save must also delete its temporary file, or each failure would leave one
        // more in the folder.
        EXPECT_EQ(Leftovers(folder.Path()), 0);

        // The game goes on, and the next save that works replaces the file.
        ops.failAt = Step::None;
        EXPECT_TRUE(store.Save(PlayerData{5, 999, false}).ok);
        EXPECT_EQ(store.Load().data, (PlayerData{5, 999, false}));
    }
}

TEST(SaveStore, FinishesAWriteThatArrivesInPieces) {
    SaveFolder folder;
    TrickleOps ops;
    SaveStore store(folder.Path(), ops);
    ASSERT_TRUE(store.Save(PlayerData{12, 3456, true}).ok);
    // A store that took the first short write for the whole would leave 7 bytes here.
    EXPECT_EQ(ReadBytes(store.Path()), game::WriteSaveFile(PlayerData{12, 3456, true}));
}

// The store does not create its folder. Saving there fails, while loading reports Missing, the
// same as a first run.
TEST(SaveStore, AMissingFolderIsAnErrorNotACrash) {
    SaveFolder folder;
    SaveStore store(folder.Path() / "not-made-yet");
    engine::LogCapture capture;
    EXPECT_FALSE(store.Save(PlayerData{2, 5, true}).ok);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "not-made-yet"));
    EXPECT_EQ(store.Load().status, SaveLoadStatus::Missing);
}

TEST(SaveStore, AReadOnlyFolderKeepsTheOldFile) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    ASSERT_TRUE(store.Save(PlayerData{4, 125, true}).ok);
    const Bytes before = ReadBytes(store.Path());
    // Files can still be opened and read, but making or renaming one needs write permission on the
    // folder, so the save cannot get as far as touching the old file.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder.Path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders (root); the injected faults "
                        "above cover the same path";

    engine::LogCapture capture;
    EXPECT_FALSE(store.Save(PlayerData{5, 0, false}).ok);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
    EXPECT_EQ(ReadBytes(store.Path()), before);
}

// The run's store as the app makes it: the services' background writer and write permit.
struct RunStore {
    // Members are built in the order declared and destroyed in reverse: the writer needs the ops,
    // and the store needs all three. Moving the store up would hand it objects that do not exist
    // yet.
    FaultyOps ops;
    engine::platform::BackgroundWriter writer{ops};
    WritePermit permit;
    SaveStore store;
    explicit RunStore(const fs::path& folder) : store(folder, writer, permit, ops) {}
};

TEST(SaveStoreRun, WritesOnlyWhatDiffersFromTheDiskAndReadsBackWhatItSaved) {
    SaveFolder folder;
    WriteBytes(folder.Path() / "playerinfo.dat", game::WriteSaveFile({3, 50, true}));
    RunStore run(folder.Path());
    // This load tells the store what is on disk; the saves below are measured against it.
    ASSERT_TRUE(run.store.Load().Loaded());

    // Every coin of a level saves the unchanged values.
    for (int coin = 0; coin < 30; ++coin)
        EXPECT_TRUE(run.store.Save({3, 50, true}).ok);
    // Waits for the background writer, so that a write still queued could not slip past the
    // counts.
    run.writer.Flush();
    EXPECT_EQ(run.writer.GetCounts().written, 0u);
    EXPECT_EQ(run.ops.fsyncs, 0);

    // The level-up; the next scene's load must see it without anyone flushing first.
    EXPECT_TRUE(run.store.Save({4, 75, true}).ok);
    // Load has to bring in the pending save first; reading the old file would return level 3 with
    // 50 coins.
    EXPECT_EQ(run.store.Load().data, (PlayerData{4, 75, true}));
    EXPECT_EQ(run.writer.GetCounts().written, 1u);
    EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), game::WriteSaveFile({4, 75, true}));
}

TEST(SaveStoreRun, AFolderThisRunMayNotWriteIsReadButNeverChanged) {
    for (const auto why :
         {WritePermit::FolderRefusal::HeldByAnotherGame, WritePermit::FolderRefusal::Unusable}) {
        SCOPED_TRACE(static_cast<int>(why));
        SaveFolder folder;
        const fs::path path = folder.Path() / "playerinfo.dat";
        // The holder's write in progress must survive this run's load.
        const fs::path othersTemp = folder.Path() / "playerinfo.dat.tmp.1.0";
        // Named like the leftovers that a load clears away in a folder this run may write, so only
        // the refusal keeps it here.
        WriteBytes(othersTemp, Bytes(10, 0x01));
        RunStore run(folder.Path());
        // The refusal comes before the first load, since that load would already move or delete
        // files.
        run.permit.RefuseFolder(why, "folder refused by the test");

        // A broken save is the holder's to move aside.
        WriteBytes(path, {0x00});
        // The file is read and found bad, but moving it is not allowed, so the result is Failed
        // and not MovedAside.
        EXPECT_EQ(run.store.Load().status, SaveLoadStatus::Failed);
        EXPECT_EQ(ReadBytes(path), (Bytes{0x00}));
        EXPECT_FALSE(fs::exists(run.store.BadPath()));
        EXPECT_TRUE(fs::exists(othersTemp));

        // Progress lives on in memory: the next scene's load gives what could not be saved.
        WriteBytes(path, game::WriteSaveFile({6, 60, false}));
        EXPECT_EQ(run.store.Load().data, (PlayerData{6, 60, false}));
        // The save reports failure, yet its values are kept, and the next load returns them
        // instead of the 6 and 60 still on disk.
        EXPECT_FALSE(run.store.Save({7, 90, false}).ok);
        EXPECT_EQ(run.store.Load().data, (PlayerData{7, 90, false}));
        EXPECT_EQ(ReadBytes(path), game::WriteSaveFile({6, 60, false}));
        // Nothing reached the writer's disk work at all, so the refusal takes effect before a
        // write, not after a failed one.
        EXPECT_EQ(run.writer.GetCounts().written, 0u);
    }
}

TEST(SaveStoreRun, ASaveThatFailsMidRunKeepsTheProgressInMemoryUntilAWriteSucceeds) {
    for (const Step step : {Step::Create, Step::Write, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        SaveFolder folder;
        const Bytes before = game::WriteSaveFile({3, 100, true});
        WriteBytes(folder.Path() / "playerinfo.dat", before);
        RunStore run(folder.Path());
        ASSERT_TRUE(run.store.Load().Loaded());

        // The disk fills up before the win's save: the next scene must not go back to level 3.
        run.ops.failAt = step;
        // The result is not checked here; the failure is looked for in WriteFailure after the
        // load. Under Step::Write this is the object's first write, so half goes through and the
        // next call fails.
        run.store.Save({4, 125, true});
        EXPECT_EQ(run.store.Load().data, (PlayerData{4, 125, true}));
        // The system's own text for ENOSPC, the error FaultyOps gives unless a test sets another.
        EXPECT_EQ(run.store.WriteFailure(), "No space left on device");
        EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), before);

        // Room again: the next save writes, the same values included, and the file is the truth.
        run.ops.failAt = Step::None;
        // The values equal the last ones saved but not those on disk, which is still at level 3.
        // Skipping this write as unchanged would lose the level.
        run.store.Save({4, 125, true});
        EXPECT_EQ(run.store.Load().data, (PlayerData{4, 125, true}));
        // A write that succeeds clears the failure, so the text describes the present state and
        // not the past.
        EXPECT_EQ(run.store.WriteFailure(), "");
        EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), game::WriteSaveFile({4, 125, true}));
    }
}

TEST(SaveStoreRun, AnUnreadableSaveStaysRefusedForTheWholeRunAndIsNoticed) {
    SaveFolder folder;
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    WriteBytes(folder.Path() / "playerinfo.dat", good);
    RunStore run(folder.Path());
    run.ops.failAt = Step::OpenToRead;
    run.ops.error = EACCES;
    EXPECT_EQ(run.store.Load().status, SaveLoadStatus::Unreadable);
    // The refusal is recorded in the permit under the file's path, not just in the store that met
    // the fault.
    EXPECT_FALSE(run.permit.MayWrite(run.store.Path()));
    EXPECT_TRUE(run.permit.AnyFileRefused());

    // The next scene's manager gets a store of its own on the same permit.
    run.ops.failAt = Step::None;
    // This store has never loaded and has no memory of the failure; the shared permit alone must
    // stop it from saving the defaults.
    SaveStore nextScene(folder.Path(), run.writer, run.permit, run.ops);
    EXPECT_FALSE(nextScene.Save({1, 0, true}).ok);
    // Gives a write queued by mistake the time to land before the file is compared.
    run.writer.Flush();
    EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), good);
}

TEST(SaveStoreRun, ClearsTemporaryFilesLeftByACrash) {
    SaveFolder folder;
    WriteBytes(folder.Path() / "playerinfo.dat.tmp", Bytes(500, 0xAB));  // an older game's name
    WriteBytes(folder.Path() / "playerinfo.dat.tmp.4242.7", Bytes(3, 0xAB));
    RunStore run(folder.Path());
    // Temporary files do not count as a save, so the result is Missing, and the same load removes
    // them.
    EXPECT_EQ(run.store.Load().status, SaveLoadStatus::Missing);
    EXPECT_EQ(Leftovers(folder.Path()), 0);
    EXPECT_TRUE(run.store.Save({2, 5, true}).ok);
    EXPECT_EQ(run.store.Load().data, (PlayerData{2, 5, true}));
}

}  // namespace
