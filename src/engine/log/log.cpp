#include "engine/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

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

bool OpenFile(const std::filesystem::path& path, const LogFileLimit* limit) {
    LogState& state = State();
    if (state.file) {
        state.file->flush();
        state.file.reset();
    }
    if (path.empty()) return true;
    try {
        spdlog::sink_ptr sink;
        if (limit != nullptr) {
            sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                path.string(), std::max<std::size_t>(limit->maxBytes, 1),
                std::max<std::size_t>(limit->keptFiles, 1), limit->newFileNow);
        } else {
            sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string());
        }
        state.file = std::make_shared<spdlog::logger>("engine-file", sink);
        state.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        state.file->set_level(spdlog::level::debug);
        state.file->flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        state.console->error("cannot open log file {}: {}", path.string(), e.what());
        return false;
    }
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
    return OpenFile(path, nullptr);
}

bool Log::SetFile(const std::filesystem::path& path, const LogFileLimit& limit) {
    return OpenFile(path, &limit);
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
