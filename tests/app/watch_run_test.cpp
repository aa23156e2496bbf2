// A level designer's session: hoophop --watch runs a copy of the content while the test edits
// it, the way an editor saves, and reads the game's log as it goes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "core/save_file.h"
#include "run_hoophop.h"

extern char** environ;

namespace app_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// hoophop running in the background, its standard output and error read line by line.
class LiveRun {
public:
    explicit LiveRun(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> all{HOOPHOP_BIN};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_Pid, HOOPHOP_BIN, &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_Fd = fds[0];
    }
    ~LiveRun() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Fd >= 0) close(m_Fd);
    }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    /// Reads until a line containing `needle` arrives (true) or `seconds` pass or the game ends.
    bool WaitFor(const std::string& needle, double seconds = 10.0) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (; m_Next < m_Lines.size(); ++m_Next)
                if (m_Lines[m_Next].find(needle) != std::string::npos) {
                    ++m_Next;
                    return true;
                }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || m_Fd < 0) return false;
            pollfd p{m_Fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(m_Fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(m_Fd);
                m_Fd = -1;
                continue;
            }
            m_Partial.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = m_Partial.find('\n')) != std::string::npos;) {
                m_Lines.push_back(m_Partial.substr(0, end));
                m_Partial.erase(0, end + 1);
            }
        }
    }
    /// How many lines read so far, from the start, contain `needle`.
    int Count(const std::string& needle) const {
        int n = 0;
        for (std::size_t i = 0; i < m_Next; ++i)
            n += m_Lines[i].find(needle) != std::string::npos;
        return n;
    }
    std::string Output() const {
        std::string all;
        for (const std::string& l : m_Lines)
            all += l + "\n";
        return all;
    }

private:
    pid_t m_Pid = -1;
    int m_Fd = -1;
    std::vector<std::string> m_Lines;
    std::size_t m_Next = 0;
    std::string m_Partial;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Saves as an editor does: the new text goes to a file beside it, renamed over the old one.
void Save(const fs::path& path, const std::string& text) {
    const fs::path aside = path.string() + ".swp";
    std::ofstream(aside, std::ios::binary) << text;
    fs::rename(aside, path);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(WatchRun, AGoodEditReloadsABrokenOneIsReportedAndTheFixReloadsAgain) {
    const fs::path dir = FreshFolder("watch");
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const char* folder : {"scenes", "prefabs", "assets"})
        fs::copy(fs::path(HOOP_SOURCE_DIR) / folder, content / folder, fs::copy_options::recursive);
    // A player on level 3 with 42 coins: the start-up scene goes to Level3, and every reload
    // must leave the save as it was.
    fs::create_directories(dir / "data");
    const auto save = game::WriteSaveFile({.level = 3, .coin = 42, .haptics = true});
    std::ofstream(dir / "data/playerinfo.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()),
               static_cast<std::streamsize>(save.size()));

    LiveRun run({"--headless", "--watch", "--content", content.string(), "--data-dir",
                 (dir / "data").string(), "--seconds", "60"});
    ASSERT_TRUE(run.WaitFor("scene loaded: Level3")) << run.Output();

    // Not the scene's own file but a prefab it includes.
    const fs::path coin = content / "prefabs/Coin.prefab.json";
    const std::string good = Read(coin);
    Save(coin, Replace(good, "\"m_Color\": \"#FFC93C\"", "\"m_Color\": \"#FFD93C\""));
    EXPECT_TRUE(run.WaitFor("watch: prefabs/Coin.prefab.json changed, reloading Level3"))
        << run.Output();
    EXPECT_TRUE(run.WaitFor("scene loaded: Level3")) << run.Output();

    Save(coin, Replace(good, "\"layer\": \"Coin\"", "\"layer\": \"Coins\""));
    EXPECT_TRUE(run.WaitFor("prefabs/Coin.prefab.json:6:14: Coin: layer: unknown layer \"Coins\""))
        << run.Output();
    EXPECT_TRUE(run.WaitFor("'Level3' keeps running")) << run.Output();

    Save(coin, good);
    EXPECT_TRUE(run.WaitFor("scene loaded: Level3")) << run.Output();
    EXPECT_EQ(run.Count("scene loaded: Level3"), 3) << run.Output();
    EXPECT_EQ(run.Count("scene loaded: Startup"), 1) << "a reload loads the running scene only";

    const std::string bytes = Read(dir / "data/playerinfo.dat");
    EXPECT_EQ(bytes, std::string(save.begin(), save.end()));
}

}  // namespace
}  // namespace app_test
