// A log file on a full disk: every line of a level fails the same way, and the log says so once
// for the file, then how many in all.
#include "engine/platform/line_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"

namespace {

TEST(LineFile, ADiskThatIsFullIsSaidOnceForTheFileThenCounted) {
    platform_test::TempDir dir;
    const auto path = dir.Path() / "ads.log";
    platform_test::WriteFile(path, std::string(4096, 'x'));
    // A child process whose files may not grow past what is there, as a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture capture;
        {
            engine::platform::LineFile file(path);
            for (int line = 0; line < 41; ++line)
                if (file.Append("a line")) ::_exit(2);
        }
        const auto& lines = capture.Lines();
        const auto about = std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.text.find(path.string()) != std::string::npos;
        });
        const bool counted = capture.Contains(engine::LogLevel::Error, "41 lines could not be");
        ::_exit(about == 2 && counted ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not one line for the file and one count";
}

}  // namespace
