#include "engine/log/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/regular_file.h"

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

namespace fs = std::filesystem;

// NAME.EXT moves to NAME.1.EXT, NAME.1.EXT to NAME.2.EXT and so on; the one past `kept` goes.
void MoveUp(const fs::path& path, std::size_t kept) {
    const auto numbered = [&](std::size_t n) {
        return path.parent_path() /
               (path.stem().string() + "." + std::to_string(n) + path.extension().string());
    };
    std::error_code ec;
    fs::remove(numbered(kept), ec);
    for (std::size_t n = kept; n > 1; --n)
        fs::rename(numbered(n - 1), numbered(n), ec);
    // A rename moves a link itself, never what it points to.
    fs::rename(path, numbered(1), ec);
}

std::size_t OpenedSize(std::FILE* file) {
    struct stat opened {};
    return ::fstat(::fileno(file), &opened) == 0 ? static_cast<std::size_t>(opened.st_size) : 0;
}

// The log file opened by the engine itself, not by spdlog's file sinks (which open by name):
// the data folder's files are never written through a link planted in it. With a limit, a full
// file is moved up and a new one begun, as LogFileLimit says.
class AppendSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    AppendSink(fs::path path, std::FILE* file, std::optional<LogFileLimit> limit)
        : m_Path(std::move(path)), m_File(file), m_Size(OpenedSize(file)), m_Limit(limit) {}
    ~AppendSink() override {
        if (m_File != nullptr) std::fclose(m_File);
    }
    AppendSink(const AppendSink&) = delete;
    AppendSink& operator=(const AppendSink&) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        // A line that would take the file past its limit begins the next one.
        if (m_Limit && m_Size > 0 && m_Size + formatted.size() > m_Limit->maxBytes) StartAnew();
        if (m_File == nullptr) return;
        std::fwrite(formatted.data(), 1, formatted.size(), m_File);
        m_Size += formatted.size();
    }
    void flush_() override {
        if (m_File != nullptr) std::fflush(m_File);
    }

private:
    void StartAnew() {
        if (m_File != nullptr) std::fclose(m_File);
        MoveUp(m_Path, std::max<std::size_t>(m_Limit->keptFiles, 1));
        std::string error;
        m_File = OpenForAppend(m_Path, error);
        m_Size = m_File != nullptr ? OpenedSize(m_File) : 0;
    }

    fs::path m_Path;
    std::FILE* m_File;
    std::size_t m_Size;
    std::optional<LogFileLimit> m_Limit;
};

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console = std::make_shared<spdlog::logger>("engine", sink);
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

bool OpenFile(const fs::path& path, const std::optional<LogFileLimit>& limit) {
    LogState& state = State();
    if (state.file) {
        state.file->flush();
        state.file.reset();
    }
    if (path.empty()) return true;
    std::error_code ec;
    const fs::file_status existing = fs::symlink_status(path, ec);
    if (limit && limit->newFileNow && fs::is_regular_file(existing) && fs::file_size(path, ec) > 0)
        MoveUp(path, std::max<std::size_t>(limit->keptFiles, 1));
    std::string error;
    std::FILE* file = OpenForAppend(path, error);
    if (file == nullptr) {
        state.console->error("cannot open log file {}: {}", path.string(), error);
        return false;
    }
    state.file = std::make_shared<spdlog::logger>("engine-file",
                                                  std::make_shared<AppendSink>(path, file, limit));
    state.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    state.file->set_level(spdlog::level::debug);
    state.file->flush_on(spdlog::level::debug);
    return true;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    state.console->log(ToSpd(level), message);
    if (state.file) {
        state.file->log(ToSpd(level), message);
    }
    for (LogCapture* capture : state.captures) {
        capture->m_Lines.push_back({level, std::string(message)});
    }
}

void Log::Format(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(fmt::appender(line), format, args);
    Write(level, std::string_view(line.data(), line.size()));
}

bool Log::SetFile(const std::filesystem::path& path) {
    return OpenFile(path, std::nullopt);
}

bool Log::SetFile(const std::filesystem::path& path, const LogFileLimit& limit) {
    return OpenFile(path, limit);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().console->set_level(ToSpd(level));
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(needle) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view needle) const {
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const Line& line) {
        return line.text.find(needle) != std::string::npos;
    });
}

}  // namespace engine
