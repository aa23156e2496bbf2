#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/file_ops.h"
#include "engine/platform/platform_features.h"
#include "engine/platform/replace_file.h"

namespace engine::platform {

/// Writes the data folder's small files on a thread of its own, so no frame waits for the disk
/// (an fsync on a phone's flash can take tens of milliseconds). Each write replaces its file
/// whole through ReplaceFile, so the last completed write of a file is always whole on disk. A
/// write whose bytes equal the latest ones written, queued or remembered for the file does
/// nothing; of several writes queued before the thread gets to them, only the newest is made.
///
/// Everything but the thread's own work runs on the main thread: the thread logs nothing, and
/// failures reach the engine log at the next ReportFailures or Flush. A file whose writes keep
/// failing (a full disk) is logged at its first failure only; the writer's end logs how many
/// failed in all.
///
/// On a platform without threads (the browser) the same writes are made synchronously, inside
/// Write; everything else, the skipping of repeats and when failures are logged, is the same.
class BackgroundWriter {
public:
    /// Where the files are written.
    enum class Mode {
        Thread,       ///< on the writer's own thread
        Synchronous,  ///< inside Write, on the caller's thread
    };
    explicit BackgroundWriter(FileOps& ops = FileOps::System(),
                              Mode mode = kThreads ? Mode::Thread : Mode::Synchronous);
    /// Flushes, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Makes ready for writes of `file` of up to `capacity` bytes: its entry, room for its bytes
    /// and the thread, so that such a write later (a save mid-race) allocates nothing, neither
    /// on the calling thread nor on the writer's.
    void Prepare(const std::filesystem::path& file, std::size_t capacity);
    /// Queues `bytes` to replace `file` and returns true; returns false, queuing nothing, when
    /// they equal the latest bytes known for it.
    bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    /// Records that `file` holds `bytes` now (it was just read), so that writing the same bytes
    /// back does nothing.
    void Remember(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    /// Waits until every queued write is finished, then logs what failed. Call it before reading
    /// a file back, and when the game may be stopped (quit, pause, scene load).
    void Flush();
    /// Logs the failures of writes that have finished since the last call; once a frame.
    void ReportFailures();

    /// What the writer has done since it was made.
    struct Counts {
        std::uint64_t requested = 0;  ///< calls of Write
        std::uint64_t skipped = 0;    ///< of those, equal to the latest bytes
        std::uint64_t written = 0;    ///< files replaced
        std::uint64_t failed = 0;     ///< replacements that failed (the old file stands)
    };
    Counts GetCounts() const;

    /// Why the newest finished write of `file` failed, e.g. "No space left on device"; empty
    /// when it succeeded or none has finished. What is on disk is then older than what was
    /// written: a caller that reads the file back should keep its own copy instead.
    std::string Failure(const std::filesystem::path& file) const;

private:
    struct Entry {
        explicit Entry(const std::filesystem::path& path) : file(path) {}
        /// Set when the entry is made; only the thread changes it after that (its temporary
        /// names), outside the lock.
        ReplaceTarget file;
        std::vector<std::uint8_t> latest;  ///< newest bytes queued, written or remembered
        bool latestKnown = false;
        std::vector<std::uint8_t> pending;
        bool hasPending = false;
        /// The bytes the thread is writing, traded with `pending` under the lock, so both keep
        /// their room from write to write.
        std::vector<std::uint8_t> writing;
        /// The system's reason for the newest finished write's failure; empty after a success.
        std::string failure;
        /// Writes of this file that failed in all, of which only the first was logged.
        std::uint64_t failures = 0;
    };

    Entry& EntryFor(const std::filesystem::path& file);
    void StartThread();
    void Run();
    /// Writes the entry's pending bytes; called with the lock held, which it lets go meanwhile.
    void WritePending(std::unique_lock<std::mutex>& lock, Entry& entry);
    void Report(std::unique_lock<std::mutex>& lock);

    FileOps& m_Ops;
    Mode m_Mode;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    // A few files at most: a linear search allocates nothing once each file has its entry. Each
    // entry stays where it is made, for the thread writing it outside the lock.
    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Warnings;
    Counts m_Counts;
    // The entry the thread is writing outside the lock; null while it waits.
    Entry* m_Writing = nullptr;
    bool m_Stop = false;
    // Started at the first write that has something to do, or by Prepare.
    std::thread m_Thread;
};

}  // namespace engine::platform
