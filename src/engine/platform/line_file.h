#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::platform {

/// A text file that grows by whole lines, each handed to the system as soon as it is written, so
/// a crash or a kill loses nothing already written. A file that cannot be opened (a link, a FIFO,
/// no permission) is an error in the engine log naming it; writing to it then does nothing.
class LineFile {
public:
    LineFile() = default;
    /// Opens `path` for appending, creating it when missing.
    explicit LineFile(const std::filesystem::path& path);
    /// Says how many lines could not be written, when more than the one logged.
    ~LineFile();
    LineFile(LineFile&&) = default;
    LineFile& operator=(LineFile&&) = default;

    bool IsOpen() const { return m_File != nullptr; }
    const std::filesystem::path& Path() const { return m_Path; }
    /// Appends `line` and a newline, then flushes. Returns false when nothing was written.
    bool Append(std::string_view line);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::filesystem::path m_Path;
    std::unique_ptr<std::FILE, Closer> m_File;
    std::uint64_t m_Failures = 0;  // lines not written; only the first is logged
};

}  // namespace engine::platform
