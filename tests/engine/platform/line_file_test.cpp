// A line file: on a full disk every line of a level fails the same way, and the log says so once
// for the file, then how many in all; with a size limit, however many lines are written, the file
// and the one earlier file beside it hold the newest lines, in order, and stay near the limit.
#include "engine/platform/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::LineFile;
using platform_test::ReadLines;
using platform_test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Folder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LineFile, ADiskThatIsFullIsSaidOnceForTheFileThenCounted) {
    platform_test::TempDir dir;
    const auto path = dir.Path() / "ads.log";
    platform_test::WriteFile(path, std::string(4096, 'x'));
    // As a full disk: no file may grow past what is there.
    const int code = platform_test::InChildWithFilesUpTo(4096, [&] {
        engine::LogCapture capture;
        {
            engine::platform::LineFile file(path);
            for (int line = 0; line < 41; ++line)
                if (file.Append("a line")) return 2;
        }
        const auto& lines = capture.Lines();
        const auto about = std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.text.find(path.string()) != std::string::npos;
        });
        return about == 2 && capture.Contains(engine::LogLevel::Error, "41 lines could not be") ? 0
                                                                                                : 1;
    });
    EXPECT_EQ(code, 0) << "not one line for the file and one count";
}

TEST(LineFile, PastItsLimitMovesTheFileAsideKeepingTheNewestLinesInOrder) {
    TempDir temp;
    constexpr std::size_t kLimit = 100;
    const int lines[] = {5, 12, 13, 40, 301};  // none, one move, more than one
    for (int count : lines) {
        SCOPED_TRACE(count);
        fs::remove_all(temp.Path() / "x");
        fs::create_directory(temp.Path() / "x");
        const fs::path path = temp.Path() / "x" / "events.jsonl";
        {
            LineFile file(path, kLimit);
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(file.Append("line " + std::to_string(1000 + i)));  // 9 bytes + \n
            EXPECT_EQ(file.EarlierPath(), temp.Path() / "x" / "events.1.jsonl");
        }
        std::vector<std::string> kept = ReadLines(temp.Path() / "x" / "events.1.jsonl");
        for (const std::string& line : ReadLines(path))
            kept.push_back(line);
        // The kept lines are the last ones written, with none missing between them.
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), "line " + std::to_string(1000 + count - 1));
        for (std::size_t i = 1; i < kept.size(); ++i)
            EXPECT_EQ(std::stoi(kept[i].substr(5)), std::stoi(kept[i - 1].substr(5)) + 1);
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(count) < 10
                                   ? static_cast<std::size_t>(count)
                                   : 10 + static_cast<std::size_t>(count) % 10);
        EXPECT_LT(fs::file_size(path), kLimit);
        EXPECT_LE(Folder(temp.Path() / "x").size(), 2u);
    }
}

TEST(LineFile, AFileAlreadyFullWhenOpenedIsMovedAsideFirst) {
    TempDir temp;
    const fs::path path = temp.Path() / "ads.log";
    platform_test::WriteFile(path, std::string(200, 'a') + "\n");
    platform_test::WriteFile(temp.Path() / "ads.1.log", "the oldest\n");
    {
        LineFile file(path, 100);
        file.Append("new");
    }
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{"new"});
    EXPECT_EQ(ReadLines(temp.Path() / "ads.1.log"),
              std::vector<std::string>{std::string(200, 'a')});
}

TEST(LineFile, WithoutALimitItOnlyGrows) {
    TempDir temp;
    const fs::path path = temp.Path() / "log.txt";
    {
        LineFile file(path);
        for (int i = 0; i < 1000; ++i)
            file.Append("a line of the log");
    }
    EXPECT_EQ(ReadLines(path).size(), 1000u);
    EXPECT_EQ(Folder(temp.Path()), std::vector<std::string>{"log.txt"});
}

}  // namespace
