// The engine log's file, kept within its limit: each run begins a file of its own, a long run
// moves full files aside, and only the newest few are kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;

// The log is one for the whole process while each test has a directory of its own, so every test
// must point the log at its own directory and let go of it again.
class LogFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so it needs a writable string; m_Dir then copies
        // the finished name before the pattern goes out of scope.
        std::string pattern = (fs::temp_directory_path() / "hoophop-log-XXXXXX").string();
        m_Dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The empty path detaches the log from its file before the directory under it is deleted.
        engine::Log::SetFile({});
        fs::remove_all(m_Dir);
    }

    std::string Read(const char* name) const {
        std::ifstream in(m_Dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_Dir))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no set order. Sorted, the numbered files come first,
        // since '1' and '2' sort before 'l'.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_Dir;
};

TEST_F(LogFile, EachRunBeginsAFileOfItsOwnAndTheEarlierRunsMoveUp) {
    // One mebibyte is far more than four short lines, so only newFileNow can cause a move here.
    const engine::LogFileLimit limit{.maxBytes = 1 << 20, .keptFiles = 2, .newFileNow = true};
    for (const char* run : {"first run", "second run", "third run", "fourth run"}) {
        ASSERT_TRUE(engine::Log::SetFile(m_Dir / "engine.log", limit));
        engine::Log::Info("{}", run);
    }
    engine::Log::SetFile({});

    // With two kept files beside the current one, four runs leave the last three, and the first
    // run's file is gone.
    EXPECT_EQ(Files(), (std::vector<std::string>{"engine.1.log", "engine.2.log", "engine.log"}));
    EXPECT_NE(Read("engine.log").find("fourth run"), std::string::npos);
    EXPECT_NE(Read("engine.1.log").find("third run"), std::string::npos);
    EXPECT_NE(Read("engine.2.log").find("second run"), std::string::npos);
}

TEST_F(LogFile, ALongRunStaysWithinItsFiles) {
    const engine::LogFileLimit limit{.maxBytes = 4096, .keptFiles = 2, .newFileNow = false};
    ASSERT_TRUE(engine::Log::SetFile(m_Dir / "engine.log", limit));
    // Each line holds at least 38 characters, so the run writes over 76,000 bytes against 3 * 4096
    // = 12,288 that may stay, and files must move many times.
    for (int i = 0; i < 2000; ++i)
        engine::Log::Debug("line {} of a run that logs a great deal", i);
    engine::Log::SetFile({});

    EXPECT_EQ(Files(), (std::vector<std::string>{"engine.1.log", "engine.2.log", "engine.log"}));
    for (const char* name : {"engine.log", "engine.1.log", "engine.2.log"})
        EXPECT_LE(fs::file_size(m_Dir / name), limit.maxBytes) << name;
    EXPECT_NE(Read("engine.log").find("line 1999 of"), std::string::npos);
}

// A game sharing another's folder adds to its log, starting no new file.
TEST_F(LogFile, WithoutANewFileTheRunAddsToTheLast) {
    engine::LogFileLimit limit;
    ASSERT_TRUE(engine::Log::SetFile(m_Dir / "engine.log", limit));
    engine::Log::Info("the holder");
    // Only this flag changes; the path stays the same, so the second call meets the file the first
    // one wrote.
    limit.newFileNow = false;
    ASSERT_TRUE(engine::Log::SetFile(m_Dir / "engine.log", limit));
    engine::Log::Info("the second game");
    engine::Log::SetFile({});

    EXPECT_EQ(Files(), std::vector<std::string>{"engine.log"});
    EXPECT_NE(Read("engine.log").find("the holder"), std::string::npos);
    EXPECT_NE(Read("engine.log").find("the second game"), std::string::npos);
}

}  // namespace
