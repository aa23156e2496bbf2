/*
 * Builds tiny pictures in memory, puts them through PNG saving and loading, flipping and
 * premultiplying, and compares the pixels that come out. The file cases also require that a failed
 * load or save returns false and puts the file's name in the error string.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/texture.h"

namespace engine::render {
namespace {

// May be called repeatedly: create_directories accepts a directory that already exists.
std::filesystem::path TempDir() {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("hoop_image_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    Image image = Image::Filled(5, 3, Color::Hex(0x102030));
    image.Set(4, 0, Color{1, 0, 0, 1});
    image.Set(0, 2, Color{0, 1, 0, 0.5f});
    // TempDir() does not make "nested", so on a first run SavePng has to create the missing
    // parent.
    const auto path = TempDir() / "nested" / "round_trip.png";
    std::string error;
    ASSERT_TRUE(SavePng(image, path, error)) << error;
    const auto loaded = LoadPng(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, image.pixels);
}

TEST(Image, BadFilesGiveAnErrorNamingTheFile) {
    std::string error;
    EXPECT_FALSE(LoadPng("/nonexistent/missing.png", error));
    EXPECT_NE(error.find("/nonexistent/missing.png"), std::string::npos) << error;

    const auto garbage = TempDir() / "garbage.png";
    std::ofstream(garbage) << "not a picture";
    // Emptied so that the previous failure's text cannot satisfy the next search.
    error.clear();
    EXPECT_FALSE(LoadPng(garbage, error));
    EXPECT_NE(error.find("garbage.png"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(SavePng(Image{}, TempDir() / "empty.png", error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;
}

TEST(Image, FlipVerticallyReversesRows) {
    Image image = Image::Filled(2, 3, Color{0, 0, 0, 1});
    image.Set(1, 0, Color{1, 1, 1, 1});
    image.FlipVertically();
    EXPECT_EQ(image.At(1, 2), (Color{1, 1, 1, 1}));
    EXPECT_EQ(image.At(1, 0), (Color{0, 0, 0, 1}));
}

TEST(Image, PremultipliedScalesColourByAlpha) {
    Image image = Image::Filled(1, 1, Color{1.0f, 0.5f, 0.0f, 0.5f});
    // Green becomes 0.5 x 0.5 = 0.25 while alpha stays 0.5. The 0.01 tolerance covers 8-bit
    // storage, whose steps are about 0.004.
    const Image pre = Premultiplied(image);
    EXPECT_NEAR(pre.At(0, 0).r, 0.5f, 0.01f);
    EXPECT_NEAR(pre.At(0, 0).g, 0.25f, 0.01f);
    EXPECT_NEAR(pre.At(0, 0).a, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine::render
