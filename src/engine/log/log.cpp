/*
 * Sends each log line to a console logger, to a file logger when one is open, and to every live
 * capture. All of them hang off one process-wide state that is built on first use. Format renders
 * the text and hands it to Write, which fans it out; SetFile swaps the file logger, and captures
 * enter and leave the list as they are constructed and destroyed. Levels are filtered by each
 * logger, so captures see lines the console drops.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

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

// The log file opened by the engine itself, not by spdlog's file sink (which opens by name):
// the data folder's files are never written through a link planted in it.
class AppendSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit AppendSink(std::FILE* file) : m_File(file) {}
    // The sink owns the handle: dropping the last reference to its logger closes the file.
    ~AppendSink() override { std::fclose(m_File); }
    AppendSink(const AppendSink&) = delete;
    AppendSink& operator=(const AppendSink&) = delete;

protected:
    // base_sink calls this and flush_ with its mutex held, so neither locks again.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        std::fwrite(formatted.data(), 1, formatted.size(), m_File);
    }
    void flush_() override { std::fflush(m_File); }

private:
    std::FILE* m_File;
};

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    // Not owned: a capture's destructor must take its pointer out before Write next walks the
    // list.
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
    LogState& state = State();
    // The old file is flushed and closed before the new one is opened, so two handles never
    // overlap, and a failed open leaves no file logger at all.
    if (state.file) {
        state.file->flush();
        state.file.reset();
    }
    if (path.empty()) return true;
    std::string error;
    std::FILE* file = OpenForAppend(path, error);
    if (file == nullptr) {
        state.console->error("cannot open log file {}: {}", path.string(), error);
        return false;
    }
    state.file =
        std::make_shared<spdlog::logger>("engine-file", std::make_shared<AppendSink>(file));
    state.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // A spdlog logger starts at info, so without this Debug lines would never reach the file.
    state.file->set_level(spdlog::level::debug);
    // Debug is the lowest level ToSpd yields, so every line is flushed as it is written instead of
    // waiting in the stdio buffer.
    state.file->flush_on(spdlog::level::debug);
    return true;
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
