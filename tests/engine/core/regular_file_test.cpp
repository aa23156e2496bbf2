// Reading a whole file only when it is a regular one: what each kind of thing at the path gives,
// that nothing blocks on a FIFO, that links are followed or refused as asked, and the limit.
#include "engine/core/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LinkPolicy;
using Status = engine::RegularFileRead::Status;

struct ReadCase {
    const char* name;  ///< what is at the path, made by Make below
    LinkPolicy links;
    Status status;
    const char* problem;  ///< a part of the problem; nullptr when read
};

// Lays out what `kind` names at dir/"it".
void Make(const std::string& kind, const fs::path& dir) {
    const fs::path it = dir / "it";
    if (kind == "file" || kind == "at the limit") std::ofstream(it) << "12345678";
    if (kind == "over the limit") std::ofstream(it) << "123456789";
    if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(it.c_str(), 0600), 0);
    }
    if (kind == "folder") fs::create_directory(it);
    if (kind.starts_with("link to a file")) {
        std::ofstream(dir / "target") << "12345678";
        fs::create_symlink(dir / "target", it);
    }
    if (kind == "dangling link") fs::create_symlink(dir / "nowhere", it);
    if (kind == "link loop") {
        fs::create_symlink(dir / "other", it);
        fs::create_symlink(it, dir / "other");
    }
}

class RegularFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(RegularFileTest, ReadsOnlyARegularFileWithinTheLimitAndSaysWhatElseIsThere) {
    const ReadCase& c = GetParam();
    platform_test::TempDir dir;
    Make(c.name, dir.Path());
    const engine::RegularFileRead read = engine::ReadRegularFile(dir.Path() / "it", 8, c.links);
    EXPECT_EQ(read.status, c.status) << c.name << ": " << read.problem;
    if (c.problem) {
        EXPECT_NE(read.problem.find(c.problem), std::string::npos)
            << c.name << ": " << read.problem;
        EXPECT_EQ(read.bytes, "") << c.name;
    } else {
        EXPECT_EQ(read.bytes, "12345678") << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RegularFile, RegularFileTest,
    testing::Values(ReadCase{"file", LinkPolicy::Refuse, Status::Read, nullptr},
                    ReadCase{"at the limit", LinkPolicy::Refuse, Status::Read, nullptr},
                    ReadCase{"over the limit", LinkPolicy::Follow, Status::TooLarge,
                             "is 9 bytes, over the limit of 8 bytes"},
                    ReadCase{"nothing", LinkPolicy::Follow, Status::Missing, "does not exist"},
                    // Opened without blocking: a FIFO nobody writes would hang a blocking open.
                    ReadCase{"fifo", LinkPolicy::Follow, Status::NotRegular, "is a FIFO"},
                    ReadCase{"folder", LinkPolicy::Follow, Status::NotRegular, "is a folder"},
                    ReadCase{"link to a file", LinkPolicy::Follow, Status::Read, nullptr},
                    ReadCase{"link to a file, refused", LinkPolicy::Refuse, Status::NotRegular,
                             "is a symbolic link"},
                    ReadCase{"dangling link", LinkPolicy::Refuse, Status::NotRegular,
                             "is a symbolic link"},
                    ReadCase{"link loop", LinkPolicy::Follow, Status::NotRegular,
                             "is a loop of symbolic links"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// The kernel's files give their size as 0 and hold kilobytes: the read goes on past the size a
// look gave, and the limit still holds there.
TEST(RegularFile, ReadsPastTheSizeItWasGivenUpToTheLimit) {
    const fs::path maps = "/proc/self/smaps";
    struct stat info {};
    ASSERT_EQ(::stat(maps.c_str(), &info), 0);
    ASSERT_EQ(info.st_size, 0);

    const engine::RegularFileRead whole =
        engine::ReadRegularFile(maps, 1 << 24, LinkPolicy::Follow);
    ASSERT_EQ(whole.status, Status::Read) << whole.problem;
    EXPECT_GT(whole.bytes.size(), 3 * 4096u);
    EXPECT_EQ(whole.bytes.back(), '\n');
    EXPECT_EQ(whole.bytes.find('\0'), std::string::npos);

    const engine::RegularFileRead cut = engine::ReadRegularFile(maps, 5000, LinkPolicy::Follow);
    EXPECT_EQ(cut.status, Status::TooLarge);
    EXPECT_EQ(cut.problem, "is 5001 bytes, over the limit of 5000 bytes");
    EXPECT_EQ(cut.bytes, "");
}

}  // namespace
