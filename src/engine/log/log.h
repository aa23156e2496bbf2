#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// How far a log file may grow. Past `maxBytes` it is renamed NAME.1.EXT, the earlier ones
/// moving up to NAME.`keptFiles`.EXT and the oldest dropped, and a new one is begun; so the
/// files never hold more than (keptFiles + 1) x maxBytes between them.
struct LogFileLimit {
    std::size_t maxBytes = 1024 * 1024;
    std::size_t keptFiles = 3;
    /// Begin a new file at once as well, so each run's lines start a file of their own.
    bool newFileNow = true;
};

/// The engine log: one channel for every message the game and the engine write. Lines go to
/// standard error and, once the data folder is known, to a file in it.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    /// Formats into a buffer on the stack (a line of usual length allocates nothing), then
    /// writes it.
    static void Format(LogLevel level, fmt::string_view format, fmt::format_args args);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Debug, f, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Info, f, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Warning, f, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Error, f, fmt::make_format_args(args...));
    }

    /// Also writes every line to `path` (appending); an empty path stops the file. Returns false
    /// when the file cannot be opened, in which case lines keep going to standard error only.
    static bool SetFile(const std::filesystem::path& path);
    /// The same, with the file kept within `limit`.
    static bool SetFile(const std::filesystem::path& path, const LogFileLimit& limit);
    /// Lowest level written to standard error (the file and captures get everything).
    static void SetConsoleLevel(LogLevel level);
};

/// Collects the log lines written while it lives, for tests that assert on what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_Lines; }
    /// True when some line of `level` contains `needle`.
    bool Contains(LogLevel level, std::string_view needle) const;
    bool Contains(std::string_view needle) const;
    void Clear() { m_Lines.clear(); }

private:
    friend class Log;
    std::vector<Line> m_Lines;
};

}  // namespace engine
