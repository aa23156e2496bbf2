// A log file on a full disk: every line of a level fails the same way, and the log says so once
// for the file, then how many in all.
#include "engine/platform/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"

namespace {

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

}  // namespace
