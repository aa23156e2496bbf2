#include "engine/platform/replace_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::FileOps;
using engine::platform::ReplaceFile;
using platform_test::ReadBytes;
using platform_test::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

TEST(ReplaceFile, LeavesATemporaryFileOfAnotherWriterAlone) {
    // What another game on the folder may be filling right now, under the old shared name and
    // under a name of the new kind.
    TempDir temp;
    const fs::path file = temp.Path() / "save.dat";
    const fs::path oldName = temp.Path() / "save.dat.tmp";
    platform_test::WriteFile(oldName, "theirs");
    const fs::path theirs = temp.Path() / "save.dat.tmp.1.0";
    platform_test::WriteFile(theirs, "theirs too");

    ASSERT_TRUE(ReplaceFile(FileOps::System(), file, Bytes{1, 2}).ok);
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2}));
    EXPECT_EQ(ReadBytes(oldName), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
    EXPECT_TRUE(fs::exists(theirs));
}

TEST(ReplaceFile, TwoWritersAtOnceEachLeaveAWholeFile) {
    TempDir temp;
    const fs::path file = temp.Path() / "save.dat";
    const Bytes a(150, 0xAA), b(150, 0xBB);
    std::atomic<int> done{0};
    auto writeMany = [&](const Bytes& bytes) {
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(ReplaceFile(FileOps::System(), file, bytes).ok);
        ++done;
    };
    std::thread first(writeMany, a), second(writeMany, b);
    // The file read at any moment is one writer's bytes whole, never empty or mixed.
    int seen = 0;
    while (done < 2) {
        // Once there, the file is never absent again, so a read after that is whole.
        if (!fs::exists(file)) continue;
        const Bytes now = ReadBytes(file);
        EXPECT_TRUE(now == a || now == b) << "read " << now.size() << " bytes";
        if (now != a && now != b) break;
        ++seen;
    }
    first.join();
    second.join();
    const Bytes last = ReadBytes(file);
    EXPECT_TRUE(last == a || last == b);
}

TEST(ReplaceFile, RefusesEmptyBytesAndKeepsTheFile) {
    TempDir temp;
    const fs::path file = temp.Path() / "save.dat";
    ASSERT_TRUE(ReplaceFile(FileOps::System(), file, Bytes{9}).ok);
    const auto write = ReplaceFile(FileOps::System(), file, Bytes{});
    EXPECT_FALSE(write.ok);
    EXPECT_NE(write.error.find("empty"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), (Bytes{9}));
}

}  // namespace
