// Input files are read whole, and only when they are regular files of a bounded size: a FIFO
// must not hold the game at its start, a device must not fill its memory.
#include "engine/input/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/input/scripted_input.h"

namespace {

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() / "hoop-input-file-test";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(InputFileTest, OnlyARegularFileIsRead) {
    const auto fifo = Folder() / "pipe";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string notRegular =
        ": is not a regular file (a folder, FIFO or device cannot be read as input)";
    // A FIFO nobody writes to: opening it for reading would wait for a writer forever.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero"), Folder()}) {
        SCOPED_TRACE(path);
        const engine::InputFileText read = engine::ReadInputFile(path);
        EXPECT_FALSE(read.text);
        EXPECT_EQ(read.error, path.string() + notRegular);
        EXPECT_EQ(engine::ScriptedInput::FromFile(path).error, path.string() + notRegular);
    }
    EXPECT_EQ(engine::ReadInputFile(Folder() / "absent.json").error,
              (Folder() / "absent.json").string() + ": cannot be read");
}

TEST(InputFileTest, AFileOverTheLimitIsRefusedAndOneAtItIsRead) {
    const auto path = Folder() / "big.json";
    std::ofstream(path, std::ios::binary) << std::string(2u << 20, ' ');
    const engine::InputFileText over = engine::ReadInputFile(path, 1u << 20);
    EXPECT_FALSE(over.text);
    EXPECT_EQ(over.error, path.string() + ": is larger than the limit of 1 MiB");
    const engine::InputFileText at = engine::ReadInputFile(path, 2u << 20);
    ASSERT_TRUE(at.text) << at.error;
    EXPECT_EQ(at.text->size(), 2u << 20);
}

}  // namespace
