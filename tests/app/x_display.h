#pragma once

// A private X server for the tests that play the game in a real window, and what they run in it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace app_test {

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` with `env` added, its output to `log`; the child's process id.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::filesystem::path& log, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A private X display for one test, gone with it.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& log) {
        Start(log);
        // On a loaded machine the number can come before the server takes clients; a game
        // started then finds no display. Wait until a client gets in.
        for (int i = 0; i < 100 && !m_Display.empty(); ++i) {
            if (Xdotool("getdisplaygeometry >/dev/null 2>&1")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~VirtualDisplay() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            WaitFor(m_Pid);
        }
    }
    const std::string& Name() const { return m_Display; }
    /// Runs xdotool with `args` on this display.
    bool Xdotool(const std::string& args) const {
        return std::system(("DISPLAY=" + m_Display + " xdotool " + args).c_str()) == 0;
    }

private:
    void Start(const std::filesystem::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        // -displayfd: the server picks a free display and writes its number when it is ready.
        m_Pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "600x900x24",
                       "-nolisten", "tcp"},
                      {}, log, fds[1]);
        close(fds[1]);
        // The server may write its number and the line's end apart; read up to the line's end,
        // or it fails writing the rest to a closed pipe and quits.
        std::string number;
        char c = 0;
        for (;;) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n' || number.size() > 8) break;
            number += c;
        }
        close(fds[0]);
        if (c == '\n' && !number.empty()) {
            m_Display = ":" + number;
        } else if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            WaitFor(m_Pid);
            m_Pid = -1;
        }
    }

    pid_t m_Pid = -1;
    std::string m_Display;
};

inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

// Sends `args` to the display, waits `pause`, and again until `done`: on a loaded machine a
// press can come before the screen that takes it is up.
inline bool PressUntil(const VirtualDisplay& display, const std::string& args,
                       std::chrono::milliseconds pause, const std::function<bool()>& done,
                       double seconds) {
    return WaitUntil(
        [&] {
            display.Xdotool(args);
            std::this_thread::sleep_for(pause);
            return done();
        },
        seconds);
}

// A window drawn by the software renderer is starved when every other test runs beside it, so
// these run on their own (the build's app_tests_under_x test, serial, sets HOOP_X_TESTS).
#define SKIP_WITHOUT_X()                                                                  \
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {                                          \
        GTEST_SKIP() << "needs Xvfb and xdotool, which tools/setup.sh installs";          \
    }                                                                                     \
    if (!std::getenv("HOOP_X_TESTS")) {                                                   \
        GTEST_SKIP() << "runs alone as app_tests_under_x, where the window gets the CPU"; \
    }

}  // namespace app_test
