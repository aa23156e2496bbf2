/*
 * Carries out whole-file writes on one worker thread, or inside Write in synchronous mode. Write
 * puts the bytes in the file's entry; the worker swaps them into a second buffer and replaces the
 * file from there. One mutex guards entries, counts and messages, and is let go around the disk
 * work and the logging. Failures wait as messages until ReportFailures or Flush logs them.
 */
#include "engine/platform/background_writer.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/replace_file.h"

namespace engine::platform {
namespace {

bool Equal(const std::vector<std::uint8_t>& a, std::span<const std::uint8_t> b) {
    // With both ends given, ranges of different length compare unequal and neither is read past
    // its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

BackgroundWriter::BackgroundWriter(FileOps& ops, Mode mode) : m_Ops(ops), m_Mode(mode) {}

BackgroundWriter::~BackgroundWriter() {
    // Comes first, while the thread still runs to empty the queue. After it the thread only waits,
    // so the loop below can read the entries without the lock.
    Flush();
    for (const std::unique_ptr<Entry>& entry : m_Entries)
        if (entry->failures > 1)
            Log::Error("{} writes of {} failed in this run", entry->failures,
                       entry->file.File().string());
    {
        // Set under the lock: otherwise the thread could find m_Stop false, miss the notify before
        // it waits, and leave join hanging.
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

// Called with the lock held, as it may add an entry.
BackgroundWriter::Entry& BackgroundWriter::EntryFor(const std::filesystem::path& file) {
    for (const std::unique_ptr<Entry>& entry : m_Entries)
        if (entry->file.File() == file) return *entry;
    m_Entries.push_back(std::make_unique<Entry>(file));
    return *m_Entries.back();
}

void BackgroundWriter::StartThread() {
    if (m_Mode == Mode::Thread && !m_Thread.joinable()) m_Thread = std::thread([this] { Run(); });
}

void BackgroundWriter::Prepare(const std::filesystem::path& file, std::size_t capacity) {
    std::lock_guard lock(m_Mutex);
    Entry& entry = EntryFor(file);
    // Both pending and writing need the room, because they trade places at each write.
    entry.latest.reserve(capacity);
    entry.pending.reserve(capacity);
    // The thread's own list is left alone while it writes from it.
    if (m_Writing != &entry) entry.writing.reserve(capacity);
    StartThread();
}

bool BackgroundWriter::Write(const std::filesystem::path& file,
                             std::span<const std::uint8_t> bytes) {
    {
        std::unique_lock lock(m_Mutex);
        ++m_Counts.requested;
        Entry& entry = EntryFor(file);
        // Compares with the newest bytes, not those on disk: with A on disk and B queued, writing
        // B again is skipped, but writing A replaces B in the queue.
        if (entry.latestKnown && Equal(entry.latest, bytes)) {
            ++m_Counts.skipped;
            return false;
        }
        entry.latest.assign(bytes.begin(), bytes.end());
        entry.latestKnown = true;
        entry.pending.assign(bytes.begin(), bytes.end());
        entry.hasPending = true;
        if (m_Mode == Mode::Synchronous) {
            // A failure here still returns true; Failure and the counts tell of it.
            WritePending(lock, entry);
            return true;
        }
        StartThread();
    }
    m_Wake.notify_one();
    return true;
}

void BackgroundWriter::Remember(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_Mutex);
    Entry& entry = EntryFor(file);
    // A queued write is newer than what was read; it stays the one to compare against.
    if (entry.hasPending) return;
    entry.latest.assign(bytes.begin(), bytes.end());
    entry.latestKnown = true;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        auto next = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [](const std::unique_ptr<Entry>& e) { return e->hasPending; });
        if (next == m_Entries.end()) {
            // Tested only when nothing is pending, so queued writes are made before the thread
            // ends.
            if (m_Stop) return;
            // A wake-up without cause does no harm, since the loop searches the entries again.
            m_Wake.wait(lock);
            continue;
        }
        WritePending(lock, **next);
        m_Idle.notify_all();
    }
}

void BackgroundWriter::WritePending(std::unique_lock<std::mutex>& lock, Entry& entry) {
    std::swap(entry.writing, entry.pending);
    // Cleared before the lock is let go, so a Write during the disk work sets it again and its
    // bytes get their own turn.
    entry.hasPending = false;
    m_Writing = &entry;

    lock.unlock();
    const FileWrite result = ReplaceFile(m_Ops, entry.file, entry.writing);
    lock.lock();

    m_Writing = nullptr;
    const std::filesystem::path& file = entry.file.File();
    if (result.ok) {
        ++m_Counts.written;
        entry.failure.clear();
        // The file was replaced but something else went wrong, so this is a warning and not a
        // failure.
        if (!result.error.empty())
            m_Warnings.push_back(
                fmt::format("{} was written, but {}", file.string(), result.error));
    } else {
        ++m_Counts.failed;
        // The step is for the log; the reason alone is what a player can be told.
        const std::size_t colon = result.error.rfind(": ");
        // Keeps what follows the last ": ", so "rename: No space left on device" becomes "No space
        // left on device". Text without a colon and space is kept whole.
        entry.failure = colon == std::string::npos ? result.error : result.error.substr(colon + 2);
        // Once per file: a full disk fails every save of a race the same way.
        if (entry.failures++ == 0)
            m_Errors.push_back(fmt::format(
                "could not write {}: {}; the previous file is kept (later failures of this "
                "file are counted, not logged)",
                file.string(), result.error));
        // The disk does not hold these bytes, so the next write of them must not be
        // skipped as a repeat.
        if (!entry.hasPending && Equal(entry.latest, entry.writing)) entry.latestKnown = false;
    }
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(m_Mutex);
    // Both tests are needed: hasPending is already false while the thread is still writing the
    // bytes.
    m_Idle.wait(lock, [this] {
        return m_Writing == nullptr &&
               std::none_of(m_Entries.begin(), m_Entries.end(),
                            [](const std::unique_ptr<Entry>& e) { return e->hasPending; });
    });
    Report(lock);
}

void BackgroundWriter::ReportFailures() {
    std::unique_lock lock(m_Mutex);
    Report(lock);
}

void BackgroundWriter::Report(std::unique_lock<std::mutex>& lock) {
    if (m_Errors.empty() && m_Warnings.empty()) return;
    std::vector<std::string> errors = std::move(m_Errors);
    std::vector<std::string> warnings = std::move(m_Warnings);
    // A moved-from vector has no guaranteed contents, so clearing makes sure no message is logged
    // twice.
    m_Errors.clear();
    m_Warnings.clear();
    // Logging happens without the lock, so the thread is not held up by it; the lock is taken
    // again because the caller expects to hold it.
    lock.unlock();
    for (const std::string& e : errors)
        Log::Error("{}", e);
    for (const std::string& w : warnings)
        Log::Warning("{}", w);
    lock.lock();
}

std::string BackgroundWriter::Failure(const std::filesystem::path& file) const {
    std::lock_guard lock(m_Mutex);
    // Searches without EntryFor, so asking about an unknown file adds no entry and gives an empty
    // string.
    for (const std::unique_ptr<Entry>& entry : m_Entries)
        if (entry->file.File() == file) return entry->failure;
    return {};
}

BackgroundWriter::Counts BackgroundWriter::GetCounts() const {
    std::lock_guard lock(m_Mutex);
    return m_Counts;
}

}  // namespace engine::platform
