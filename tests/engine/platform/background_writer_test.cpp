/*
 * Runs BackgroundWriter against real files in a temporary folder and checks what reaches the disk,
 * what is skipped as a repeat, and what is logged or counted when a write fails. The writer does
 * its file work through a FileOps object, which the tests replace to stall or fail writes and to
 * see which thread syncs. With a background thread, Flush is the point after which file contents
 * and counts can be compared; in synchronous mode Write itself is that point.
 */
#include "engine/platform/background_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"
#include "support/allocation_counter.h"

namespace {

using engine::platform::BackgroundWriter;
using engine::platform::FileOps;
using platform_test::ReadBytes;
using platform_test::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Real system calls that note which threads synced, can hold every write until released, and
// can fail a write.
class WatchedOps : public FileOps {
public:
    // Guards syncThreads, which the writer's thread can fill while a test reads it. The other
    // fields are atomics because a test flips or polls them during a write.
    std::mutex mutex;
    std::set<std::thread::id> syncThreads;
    std::atomic<bool> failWrites{false};
    std::atomic<bool> holding{false};
    // Raised before the hold, so a nonzero value tells a test that a write is under way with its
    // bytes already chosen.
    std::atomic<int> started{0};

    ssize_t Write(int fd, const void* data, size_t size) override {
        ++started;
        // A test that sets holding must clear it before Flush or the writer's end, since both wait
        // for this call.
        while (holding)
            std::this_thread::yield();
        if (failWrites) {
            errno = EIO;
            return -1;
        }
        return FileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        {
            // The inner block drops the lock before the real sync, so a slow disk does not keep
            // the mutex taken.
            std::lock_guard lock(mutex);
            syncThreads.insert(std::this_thread::get_id());
        }
        return FileOps::Fsync(fd);
    }
};

TEST(BackgroundWriter, SyncsOffTheCallersThreadAndSkipsBytesAlreadyThere) {
    TempDir temp;
    // Declared before the writer so that it outlives it: the writer's destructor may still have
    // writes to finish through ops.
    WatchedOps ops;
    BackgroundWriter writer(ops);
    const fs::path file = temp.Path() / "data.bin";

    EXPECT_TRUE(writer.Write(file, Bytes{1, 2, 3}));
    // No Flush comes between the two calls, so a repeat must be recognised even while the first
    // bytes are still queued.
    EXPECT_FALSE(writer.Write(file, Bytes{1, 2, 3}));
    writer.Flush();
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2, 3}));

    // What was just read back counts as written.
    writer.Remember(file, Bytes{7});
    EXPECT_FALSE(writer.Write(file, Bytes{7}));
    // The file still holds these bytes, but Remember made {7} the known content, so they count as
    // new. Of four Write calls, two are skipped and two written; Remember is not a request.
    EXPECT_TRUE(writer.Write(file, Bytes{1, 2, 3}));
    writer.Flush();

    const BackgroundWriter::Counts counts = writer.GetCounts();
    EXPECT_EQ(counts.requested, 4u);
    EXPECT_EQ(counts.skipped, 2u);
    EXPECT_EQ(counts.written, 2u);
    std::lock_guard lock(ops.mutex);
    EXPECT_FALSE(ops.syncThreads.empty());
    EXPECT_EQ(ops.syncThreads.count(std::this_thread::get_id()), 0u);
}

TEST(BackgroundWriter, WritesOnlyTheNewestOfWhatQueuedWhileTheDiskWasBusy) {
    TempDir temp;
    WatchedOps ops;
    BackgroundWriter writer(ops);
    const fs::path file = temp.Path() / "data.bin";

    ops.holding = true;
    writer.Write(file, Bytes{1});
    // Without this wait {2} could replace {1} before the thread took it up, and only one write
    // would happen.
    while (ops.started == 0)
        std::this_thread::yield();
    writer.Write(file, Bytes{2});
    writer.Write(file, Bytes{3});
    // Back to the bytes in flight: still newer than them in order, so not a repeat.
    writer.Write(file, Bytes{1});
    writer.Write(file, Bytes{4});
    ops.holding = false;
    writer.Flush();

    EXPECT_EQ(ReadBytes(file), (Bytes{4}));
    // One write for the {1} in flight and one for {4}, which replaced everything queued before it.
    EXPECT_EQ(writer.GetCounts().written, 2u);
}

TEST(BackgroundWriter, AFailedWriteIsLoggedKeepsTheOldFileAndIsTriedAgain) {
    TempDir temp;
    WatchedOps ops;
    BackgroundWriter writer(ops);
    const fs::path file = temp.Path() / "data.bin";
    writer.Write(file, Bytes{1});
    writer.Flush();

    ops.failWrites = true;
    engine::LogCapture capture;
    writer.Write(file, Bytes{2});
    writer.Flush();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file), (Bytes{1}));
    EXPECT_EQ(writer.GetCounts().failed, 1u);

    EXPECT_EQ(writer.Failure(file), "Input/output error");

    // A full disk fails every save of a race: said once for the file, then only counted.
    for (std::uint8_t b = 3; b < 40; ++b) {
        writer.Write(file, Bytes{b});
        writer.Flush();
    }
    const auto& lines = capture.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const auto& line) {
                                return line.text.find(file.string()) != std::string::npos;
                            }),
              1);
    EXPECT_EQ(writer.GetCounts().failed, 38u);

    // The disk does not hold {2}, so asking for it again is no repeat.
    ops.failWrites = false;
    EXPECT_TRUE(writer.Write(file, Bytes{2}));
    writer.Flush();
    EXPECT_EQ(ReadBytes(file), (Bytes{2}));
    EXPECT_EQ(writer.Failure(file), "");
}

TEST(BackgroundWriter, ItsEndSaysHowManyWritesOfAFileFailed) {
    TempDir temp;
    WatchedOps ops;
    const fs::path file = temp.Path() / "data.bin";
    // Outlives the writer, whose destructor logs the total.
    engine::LogCapture capture;
    {
        BackgroundWriter writer(ops);
        ops.failWrites = true;
        for (std::uint8_t b = 1; b <= 5; ++b) {
            writer.Write(file, Bytes{b});
            writer.Flush();
        }
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "5 writes of " + file.string()));
}

TEST(BackgroundWriter, APreparedFileIsWrittenWithoutAnAllocationOnEitherThread) {
    TempDir temp;
    BackgroundWriter writer;
    // A path too long for a string's own room, as a data folder's is.
    const fs::path file = temp.Path() / "a-file-with-a-long-name.bin";
    writer.Prepare(file, 8);
    // Built before the count starts, because each vector allocates its own storage. The largest is
    // exactly the 8 bytes prepared for.
    const Bytes first{1, 2, 3}, largest{4, 5, 6, 7, 8, 9, 10, 11}, queued{4, 5}, last{6};

    const long before = testing_support::g_Allocations.load();
    EXPECT_TRUE(writer.Write(file, first));
    writer.Flush();
    EXPECT_TRUE(writer.Write(file, largest));
    EXPECT_TRUE(writer.Write(file, queued));
    writer.Flush();
    EXPECT_TRUE(writer.Write(file, last));
    writer.Flush();
    // Taken before the checks below, as reading the file back allocates too.
    const long allocations = testing_support::g_Allocations.load() - before;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(ReadBytes(file), (Bytes{6}));
    // Three or four: queued may replace largest before the thread picks it up.
    EXPECT_GE(writer.GetCounts().written, 3u);
    // Nothing but the file is left: each temporary was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

TEST(BackgroundWriter, DestroyingItFinishesWhatWasQueued) {
    TempDir temp;
    const fs::path a = temp.Path() / "a.bin", b = temp.Path() / "b.bin";
    {
        // No Flush here, so the destructor alone must finish both files; the newer request is for
        // another path and must not displace the first.
        BackgroundWriter writer;
        writer.Write(a, Bytes{5, 5});
        writer.Write(b, Bytes{6});
    }
    EXPECT_EQ(ReadBytes(a), (Bytes{5, 5}));
    EXPECT_EQ(ReadBytes(b), (Bytes{6}));
}

TEST(BackgroundWriter, WithoutThreadsEachWriteIsOnDiskWhenWriteReturns) {
    TempDir temp;
    WatchedOps ops;
    BackgroundWriter writer(ops, BackgroundWriter::Mode::Synchronous);
    const fs::path file = temp.Path() / "data.bin";

    EXPECT_TRUE(writer.Write(file, Bytes{1, 2}));
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2}));
    EXPECT_FALSE(writer.Write(file, Bytes{1, 2}));
    {
        // The block releases the mutex before the next writes, which sync on this same thread and
        // would otherwise lock it a second time.
        std::lock_guard lock(ops.mutex);
        EXPECT_EQ(ops.syncThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    }

    // A failure is logged at the next report, as the thread's are, and the bytes are no repeat.
    ops.failWrites = true;
    engine::LogCapture capture;
    // True means the bytes were not a repeat, not that they reached the disk.
    EXPECT_TRUE(writer.Write(file, Bytes{3}));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, file.string()));
    writer.ReportFailures();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2}));
    ops.failWrites = false;
    EXPECT_TRUE(writer.Write(file, Bytes{3}));
    EXPECT_EQ(ReadBytes(file), (Bytes{3}));
    EXPECT_EQ(writer.GetCounts().written, 2u);
    EXPECT_EQ(writer.GetCounts().failed, 1u);
}

}  // namespace
