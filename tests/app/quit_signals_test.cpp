// A run of the real binary told to stop by the system, as a service manager, a CI timeout or a
// Ctrl-C in the terminal would: it must end at the next frame through its normal quit, not play
// on until its game time is up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "run_hoophop.h"

namespace app_test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

/// hoophop started in the background with its output in a file. With `pendingSignal`, that
/// signal is sent to it before it starts and held back (blocked) until it lets it in: a signal
/// that arrives before the program is ready for it.
class Background {
public:
    Background(const std::string& args, const std::filesystem::path& output,
               int pendingSignal = 0) {
        const std::string command =
            "exec " + std::string(HOOPHOP_BIN) + " " + args + " >" + output.string() + " 2>&1";
        m_Pid = fork();
        if (m_Pid == 0) {
            if (pendingSignal != 0) {
                sigset_t held;
                sigemptyset(&held);
                sigaddset(&held, pendingSignal);
                sigprocmask(SIG_BLOCK, &held, nullptr);
                raise(pendingSignal);
            }
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Background() {
        if (m_Pid > 0 && !m_Reaped) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_Pid; }
    /// The exit status once the process has ended within `limit`; nullopt when it has not.
    std::optional<int> Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Reaped = true;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

private:
    pid_t m_Pid = -1;
    bool m_Reaped = false;
};

bool WaitForLine(const std::filesystem::path& file, const std::string& text,
                 std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (Joined(ReadLines(file)).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

struct SignalCase {
    const char* name;
    int signal;
    const char* mode;  ///< the flags that pick the loop
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitSignal : public testing::TestWithParam<SignalCase> {};

// A screenshot due after a day of game time: without the signal the run would go on for hours.
TEST_P(QuitSignal, EndsTheRunAtTheNextFrameThroughTheNormalQuit) {
    const SignalCase& c = GetParam();
    const auto dir = FreshFolder(std::string("signal-") + c.name);
    const auto data = dir / "data";
    Background game(std::string(c.mode) + " --screenshot " + (dir / "never.png").string() +
                        " --at 100000 --data-dir " + data.string(),
                    dir / "output.txt");
    ASSERT_GT(game.Pid(), 0);
    const auto log = data / "logs" / "engine.log";
    ASSERT_TRUE(WaitForLine(log, "scene loaded: Level1", 60s)) << Joined(ReadLines(log));

    kill(game.Pid(), c.signal);
    const std::optional<int> status = game.Wait(30s);
    ASSERT_TRUE(status.has_value()) << "still running 30 s after the signal";
    ASSERT_TRUE(WIFEXITED(*status)) << "killed instead of quitting, status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal);
    const std::string written = Joined(ReadLines(log));
    EXPECT_THAT(written, HasSubstr("received: quitting at the end of this frame"));
    EXPECT_THAT(written, HasSubstr("run ended, exit code " + std::to_string(128 + c.signal)));
    // The frame was not the one the picture was asked for.
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

// A service manager that stops the game the moment it has started, before the program has set
// up anything: the signal waits, and the run still ends through the normal quit.
TEST(QuitSignalAtStart, ASignalSentBeforeTheGameIsReadyEndsItThroughTheNormalQuit) {
    const auto dir = FreshFolder("signal-at-start");
    const auto data = dir / "data";
    Background game("--headless --screenshot " + (dir / "never.png").string() +
                        " --at 100000 --data-dir " + data.string(),
                    dir / "output.txt", SIGTERM);
    ASSERT_GT(game.Pid(), 0);
    const std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status.has_value()) << "the signal sent before it was ready never reached it";
    ASSERT_TRUE(WIFEXITED(*status)) << "killed instead of quitting, status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
    const std::string written = Joined(ReadLines(data / "logs" / "engine.log"));
    EXPECT_THAT(written, HasSubstr("run ended, exit code " + std::to_string(128 + SIGTERM)));
    EXPECT_THAT(Joined(ReadLines(dir / "output.txt")), HasSubstr("state hash: "));
}

INSTANTIATE_TEST_SUITE_P(Runs, QuitSignal,
                         testing::Values(SignalCase{"HeadlessTerm", SIGTERM, "--headless"},
                                         SignalCase{"HeadlessInterrupt", SIGINT, "--headless"},
                                         SignalCase{"HeadlessHangUp", SIGHUP, "--headless"},
                                         SignalCase{"OffscreenWindowTerm", SIGTERM, ""},
                                         SignalCase{"OffscreenWindowInterrupt", SIGINT, ""},
                                         SignalCase{"OffscreenWindowHangUp", SIGHUP, ""}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace app_test
