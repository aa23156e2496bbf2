// The game's icons as the tool draws them, before they are kept as pictures in assets/sprites.

#include "game_icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace icons {
namespace {

using engine::render::Color;
using engine::render::Image;
using engine::render::NamedSprite;

const NamedSprite* Find(const std::vector<NamedSprite>& sprites, const std::string& name) {
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const NamedSprite& s) { return s.name == name; });
    return it == sprites.end() ? nullptr : &*it;
}

/// Mean alpha over a block of the picture, 0..1.
float Coverage(const Image& image, int x0, int y0, int x1, int y1) {
    float sum = 0.0f;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            sum += image.At(x, y).a;
    }
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
}

TEST(GameIcons, EveryIconIsThereOnceAndNoneTakesAnEngineShapesName) {
    std::set<std::string> names;
    for (const NamedSprite& s : DrawGameIcons()) {
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
        EXPECT_EQ(s.image.width, 128) << s.name;
        EXPECT_EQ(s.image.height, 128) << s.name;
    }
    for (const NamedSprite& s : engine::render::BuildBuiltinSprites())
        EXPECT_FALSE(names.count(s.name)) << s.name;
}

TEST(GameIcons, RoundIconsCoverTheirCentreAndLeaveTheCornersClear) {
    const auto icons = DrawGameIcons();
    for (const char* name : {"Coin", "Star"}) {
        const Image& img = Find(icons, name)->image;
        EXPECT_LT(img.At(0, 0).a, 0.05f) << name;
        EXPECT_LT(img.At(127, 127).a, 0.05f) << name;
        EXPECT_GT(img.At(64, 64).a, 0.9f) << name;
    }
}

TEST(GameIcons, PlayPointsRightAndCoinIsGold) {
    const auto sprites = DrawGameIcons();
    const Image& play = Find(sprites, "Play")->image;
    // A right-pointing triangle has its wide base on the left.
    EXPECT_GT(Coverage(play, 0, 0, 64, 128), Coverage(play, 64, 0, 128, 128) * 1.3f);
    const Color gold = Find(sprites, "Coin")->image.At(64, 64);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.5f);
    EXPECT_LT(gold.b, 0.4f);
}

TEST(GameIcons, VibrationOffIsCrossedOut) {
    const auto sprites = DrawGameIcons();
    const Image& on = Find(sprites, "VibrationOn")->image;
    const Image& off = Find(sprites, "VibrationOff")->image;
    // The slash runs corner to corner; the waves sit left and right of the phone.
    EXPECT_GT(off.At(30, 30).a, 0.9f);
    EXPECT_LT(on.At(30, 30).a, 0.1f);
    EXPECT_GT(Coverage(on, 8, 56, 30, 72), Coverage(off, 8, 56, 30, 72) + 0.2f);
}

}  // namespace
}  // namespace icons
