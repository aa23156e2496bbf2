#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::platform {

/// A text file that grows by whole lines, each handed to the system as soon as it is written, so
/// a crash or a kill loses nothing already written. A file that cannot be opened (a link, a FIFO,
/// no permission) is an error in the engine log naming it; writing to it then does nothing.
///
/// With a size limit, a file that has reached it (when opened, or by a line) is renamed
/// NAME.1.EXT, replacing the one before, and begun anew: the two never hold much more than twice
/// the limit, however long the game is played.
class LineFile {
public:
    LineFile() = default;
    /// Opens `path` for appending, creating it when missing; `maxBytes` 0 lets it grow.
    explicit LineFile(const std::filesystem::path& path, std::size_t maxBytes = 0);
    /// Says how many lines could not be written, when more than the one logged.
    ~LineFile();
    LineFile(LineFile&&) = default;
    LineFile& operator=(LineFile&&) = default;

    bool IsOpen() const { return m_File != nullptr; }
    const std::filesystem::path& Path() const { return m_Path; }
    /// Where the file's earlier lines go when it is full: NAME.1.EXT beside it.
    const std::filesystem::path& EarlierPath() const { return m_EarlierPath; }
    /// Appends `line` and a newline, then flushes. Returns false when nothing was written.
    bool Append(std::string_view line);

private:
    void Open();
    void StartAnew();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::filesystem::path m_Path;
    std::filesystem::path m_EarlierPath;
    std::size_t m_MaxBytes = 0;
    std::size_t m_Size = 0;
    std::unique_ptr<std::FILE, Closer> m_File;
    std::uint64_t m_Failures = 0;  // lines not written; only the first is logged
};

}  // namespace engine::platform
