// Where the faces are read from: a named folder first, then whatever fontconfig has as DejaVu
// Sans, then Debian's folder. fontconfig is steered with a configuration file of the test's own,
// listing only the fonts the case gives it.
#include "engine/render/font_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::render::FindFontFiles;

class FontFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hoophop-fonts-XXXXXX").string();
        m_Dir = mkdtemp(pattern.data());
        fs::create_directories(m_Dir / "fonts");
        if (const char* old = std::getenv("FONTCONFIG_FILE")) m_Old = old;
    }
    void TearDown() override {
        if (m_Old) {
            setenv("FONTCONFIG_FILE", m_Old->c_str(), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
        fs::remove_all(m_Dir);
    }

    // A fontconfig that knows only the fonts in our own folder.
    void OnlyOurFonts() {
        const fs::path conf = m_Dir / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>"
                            << (m_Dir / "fonts").string() << "</dir><cachedir>"
                            << (m_Dir / "cache").string() << "</cachedir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }

    fs::path m_Dir;
    std::optional<std::string> m_Old;
};

TEST_F(FontFilesTest, ANamedFolderIsTakenAsItIs) {
    const auto files = FindFontFiles("/somewhere/fonts");
    EXPECT_EQ(files.regular, "/somewhere/fonts/DejaVuSans.ttf");
    EXPECT_EQ(files.bold, "/somewhere/fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(files.foundThrough, "the font folder");
}

TEST_F(FontFilesTest, FontconfigsDejaVuIsReadWhereverItIs) {
    const fs::path debian = engine::render::kFallbackFontFolder;
    if (!fs::exists(debian / "DejaVuSans.ttf")) GTEST_SKIP() << "no fonts-dejavu-core here";
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(debian / face, m_Dir / "fonts" / face);
    OnlyOurFonts();

    const auto files = FindFontFiles({});

    EXPECT_EQ(files.foundThrough, "fontconfig");
    EXPECT_EQ(files.regular, m_Dir / "fonts/DejaVuSans.ttf");
    EXPECT_EQ(files.bold, m_Dir / "fonts/DejaVuSans-Bold.ttf");
}

// A machine whose fontconfig has no DejaVu gets some other face for the name; the game's layout
// was made with DejaVu, so it goes to Debian's folder instead (and says so if that is missing).
TEST_F(FontFilesTest, WithoutDejaVuInFontconfigTheFallbackFolderIsTaken) {
    OnlyOurFonts();

    const auto files = FindFontFiles({});

    EXPECT_EQ(files.foundThrough, "the fallback folder");
    EXPECT_EQ(files.regular, fs::path(engine::render::kFallbackFontFolder) / "DejaVuSans.ttf");
    EXPECT_EQ(files.bold, fs::path(engine::render::kFallbackFontFolder) / "DejaVuSans-Bold.ttf");
}

}  // namespace
