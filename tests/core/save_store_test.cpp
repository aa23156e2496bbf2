#include "core/save_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/save_file.h"
#include "core/save_fixtures.h"
#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::PlayerData;
using game::SaveLoadStatus;
using game::SaveStore;
using save_fixtures::Bytes;

// The game manager's own starting values, which must survive every failed load.
constexpr PlayerData kDefaults{1, 0, true};

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A fresh, empty data folder per test; the cases run as separate processes in parallel.
class SaveFolder {
public:
    SaveFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        m_Path =
            fs::temp_directory_path() / ("hoop_save_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::permissions(m_Path, fs::perms::owner_all, ec);
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

enum class Step { None, OpenToRead, Create, Write, Fsync, Close, Rename, StuckWrite };

// Real system calls, except that one step of a save fails the way a full or broken disk would.
class FaultyOps : public game::SaveFileOps {
public:
    Step failAt = Step::None;
    int error = ENOSPC;
    int writes = 0;

    int Open(const char* path, int flags, mode_t mode) override {
        if (failAt == Step::Create && (flags & O_CREAT)) return Fail();
        if (failAt == Step::OpenToRead && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY))
            return Fail();
        return SaveFileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++writes;
        if (failAt == Step::StuckWrite) return 0;
        // Half of the file lands on disk before the disk fills up.
        if (failAt == Step::Write && writes > 1) return Fail();
        if (failAt == Step::Write) size /= 2;
        return SaveFileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override { return failAt == Step::Fsync ? Fail() : SaveFileOps::Fsync(fd); }
    int Close(int fd) override {
        const int result = SaveFileOps::Close(fd);
        return failAt == Step::Close ? Fail() : result;
    }
    int Rename(const char* from, const char* to) override {
        return failAt == Step::Rename ? Fail() : SaveFileOps::Rename(from, to);
    }

private:
    int Fail() {
        errno = error;
        return -1;
    }
};

// Hands the data over a few bytes at a time, with an interruption first, as slow media may.
class TrickleOps : public game::SaveFileOps {
public:
    bool interrupted = false;
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (!interrupted) {
            interrupted = true;
            errno = EINTR;
            return -1;
        }
        return SaveFileOps::Write(fd, data, std::min<size_t>(size, 7));
    }
};

TEST(SaveStore, SavesAndLoadsTheValues) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    engine::LogCapture capture;
    for (const PlayerData data : {PlayerData{4, 125, false}, PlayerData{5, 150, true}}) {
        ASSERT_TRUE(store.Save(data).ok);
        EXPECT_EQ(ReadBytes(folder.Path() / "playerinfo.dat"), game::WriteSaveFile(data));
        PlayerData loaded = kDefaults;
        EXPECT_TRUE(store.LoadInto(loaded));
        EXPECT_EQ(loaded, data);
    }
    EXPECT_FALSE(fs::exists(store.TempPath()));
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
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
}

TEST(SaveStore, ReadsALevelBelowOneAsOne) {
    const struct {
        std::int32_t stored, loaded;
    } cases[] = {{std::numeric_limits<std::int32_t>::min(), 1}, {-3, 1}, {0, 1}, {1, 1}, {9, 9}};
    SaveFolder folder;
    SaveStore store(folder.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes(store.Path(), game::WriteSaveFile(PlayerData{c.stored, 40, false}));
        const game::SaveLoad load = store.Load();
        ASSERT_TRUE(load.Loaded()) << load.error;
        EXPECT_EQ(load.data, (PlayerData{c.loaded, 40, false}));
    }
}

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
    const game::SaveLoad load = store.Load();
    EXPECT_EQ(load.status, SaveLoadStatus::MovedAside);
    EXPECT_NE(load.error.find(field), std::string::npos) << load.error;
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_FALSE(fs::exists(store.Path()));
    EXPECT_EQ(ReadBytes(store.BadPath()), bytes);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, store.Path().string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "playerinfo.dat.bad"));

    ASSERT_TRUE(store.Save(PlayerData{2, 10, false}).ok);
    EXPECT_TRUE(store.LoadInto(data));
    EXPECT_EQ(data, (PlayerData{2, 10, false}));
    EXPECT_EQ(ReadBytes(store.BadPath()), bytes);
}

class SaveStoreBroken : public testing::TestWithParam<save_fixtures::BrokenSave> {};

TEST_P(SaveStoreBroken, KeepsTheDefaultsAndMovesTheFileAside) {
    ExpectMovedAside(GetParam().bytes, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveStoreBroken, testing::ValuesIn(save_fixtures::BrokenSaves()),
                         [](const auto& info) { return info.param.name; });

TEST(SaveStore, MovesAsideAFileCutAtEveryLength) {
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectMovedAside(Bytes(good.begin(), good.begin() + length), "");
    }
}

TEST(SaveStore, MovesAsideAFolderWhereTheFileShouldBe) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    fs::create_directory(store.Path());
    engine::LogCapture capture;
    PlayerData data = kDefaults;
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_TRUE(fs::is_directory(store.BadPath()));
    EXPECT_TRUE(store.Save(PlayerData{3, 3, true}).ok);
}

TEST(SaveStore, LogsAnErrorWhenABadFileCannotBeMovedAside) {
    SaveFolder folder;
    FaultyOps ops;
    ops.failAt = Step::Rename;
    ops.error = EACCES;
    SaveStore store(folder.Path(), ops);
    WriteBytes(store.Path(), {0x00, 0x01});
    engine::LogCapture capture;
    PlayerData data = kDefaults;
    const game::SaveLoad load = store.Load();
    EXPECT_EQ(load.status, SaveLoadStatus::Failed);
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
}

TEST(SaveStore, MovesAsideAFileThatCannotBeOpened) {
    // Left in place, it would be overwritten by the next save without anyone seeing it.
    SaveFolder folder;
    FaultyOps ops;
    ops.failAt = Step::OpenToRead;
    ops.error = EACCES;
    SaveStore store(folder.Path(), ops);
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    WriteBytes(store.Path(), good);
    engine::LogCapture capture;
    PlayerData data = kDefaults;
    EXPECT_FALSE(store.LoadInto(data));
    EXPECT_EQ(data, kDefaults);
    EXPECT_EQ(ReadBytes(store.BadPath()), good);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot open"));
}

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
        ASSERT_TRUE(store.Save(PlayerData{4, 125, true}).ok);
        const Bytes before = ReadBytes(store.Path());

        ops.failAt = c.step;
        engine::LogCapture capture;
        const game::SaveWrite write = store.Save(PlayerData{5, 999, false});
        EXPECT_FALSE(write.ok);
        EXPECT_NE(write.error.find(c.logged), std::string::npos) << write.error;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(ReadBytes(store.Path()), before);
        EXPECT_FALSE(fs::exists(store.TempPath()));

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
    EXPECT_EQ(ReadBytes(store.Path()), game::WriteSaveFile(PlayerData{12, 3456, true}));
}

TEST(SaveStore, ReplacesATemporaryFileLeftByACrash) {
    SaveFolder folder;
    SaveStore store(folder.Path());
    WriteBytes(store.TempPath(), Bytes(500, 0xAB));
    ASSERT_TRUE(store.Save(PlayerData{2, 5, true}).ok);
    EXPECT_FALSE(fs::exists(store.TempPath()));
    EXPECT_EQ(store.Load().data, (PlayerData{2, 5, true}));
}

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
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder.Path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders (root); the injected faults "
                        "above cover the same path";

    engine::LogCapture capture;
    EXPECT_FALSE(store.Save(PlayerData{5, 0, false}).ok);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, store.Path().string()));
    EXPECT_EQ(ReadBytes(store.Path()), before);
}

}  // namespace
