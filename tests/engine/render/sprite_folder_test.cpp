/*
 * Saves tiny pictures into a folder of its own under the temporary directory and loads them back
 * as sprites. The tests pin the order and naming of the result, and that a failed load gives
 * nothing and puts the path at fault into the error string.
 */
#include "engine/render/sprite_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::render {
namespace {

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("hoop_sprite_folder_test_" + name + "_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Without shuffling the seed is 0, so runs share this path; leftovers would be loaded too and
    // change the sprite count.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(SpriteFolder, EveryPngIsASpriteNamedAfterItsFileInNameOrder) {
    const auto dir = FreshDir("names");
    std::string error;
    ASSERT_TRUE(SavePng(Image::Filled(4, 2, Color{1, 0, 0, 1}), dir / "Star.png", error));
    ASSERT_TRUE(SavePng(Image::Filled(3, 3, Color{0, 1, 0, 1}), dir / "Coin.png", error));
    std::ofstream(dir / "notes.txt") << "not a picture, and not a .png";
    const auto sprites = LoadSpriteFolder(dir, error);
    ASSERT_TRUE(sprites) << error;
    ASSERT_EQ(sprites->size(), 2u);
    // Star was saved first, so Coin at index 0 shows sorting by name.
    EXPECT_EQ((*sprites)[0].name, "Coin");
    EXPECT_EQ((*sprites)[0].image.width, 3);
    EXPECT_EQ((*sprites)[1].name, "Star");
    EXPECT_EQ((*sprites)[1].border, 0);
}

TEST(SpriteFolder, AFolderOrPictureThatCannotBeReadIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(LoadSpriteFolder("/nonexistent/sprites", error));
    EXPECT_NE(error.find("/nonexistent/sprites"), std::string::npos) << error;

    const auto dir = FreshDir("broken");
    std::ofstream(dir / "Broken.png") << "not a picture";
    // Emptied so that the text found below comes from this load.
    error.clear();
    EXPECT_FALSE(LoadSpriteFolder(dir, error));
    EXPECT_NE(error.find("Broken.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
