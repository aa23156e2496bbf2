/*
 * Builds the built-in sprite set afresh in each test and inspects names, borders and pixels.
 * Sprites are looked up by name, then judged by the alpha or colour of chosen pixels or by the
 * mean alpha of a block. The checks describe the shapes loosely, so small drawing changes pass
 * while a missing, flipped or filled-in shape fails.
 */
#include "engine/render/builtin_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine::render {
namespace {

// The returned pointer refers into the caller's vector, so that vector must outlive it and stay
// unresized. An unknown name gives nullptr.
const NamedSprite* Find(const std::vector<NamedSprite>& sprites, const std::string& name) {
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const NamedSprite& s) { return s.name == name; });
    return it == sprites.end() ? nullptr : &*it;
}

/// Mean alpha over a block of the picture, 0..1.
float Coverage(const Image& image, int x0, int y0, int x1, int y1) {
    float sum = 0.0f;
    // The block is half open: x1 and y1 are left out, so 0 to 64 and 64 to 128 split a picture
    // without sharing a column. It must not be empty, since the sum is divided by its area.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            sum += image.At(x, y).a;
    }
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
}

TEST(BuiltinSprites, EveryNameTheUiUsesIsThereOnce) {
    const auto sprites = BuildBuiltinSprites();
    std::set<std::string> names;
    for (const NamedSprite& s : sprites) {
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
        EXPECT_FALSE(s.image.Empty()) << s.name;
        EXPECT_GE(s.border, 0);
        // Borders on opposite sides must fit without overlapping; a 128 pixel sprite could have a
        // border of 64 at most.
        EXPECT_LE(s.border * 2, std::min(s.image.width, s.image.height)) << s.name;
    }
    for (const char* name : {"RoundedButton", "Circle", "Ring", "SoftDot", "Coin", "VibrationOn",
                             "VibrationOff", "Play", "Restart", "Star", "Pill"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

TEST(BuiltinSprites, ShapesCoverWhereTheyShouldAndCornersStayClear) {
    const auto sprites = BuildBuiltinSprites();
    struct Case {
        const char* name;
        bool centreFilled;
    };
    for (const Case& c : {Case{"RoundedButton", true}, Case{"Circle", true}, Case{"Coin", true},
                          Case{"Ring", false}, Case{"Star", true}, Case{"Pill", true}}) {
        const NamedSprite* s = Find(sprites, c.name);
        ASSERT_NE(s, nullptr) << c.name;
        const Image& img = s->image;
        const int w = img.width;
        const int h = img.height;
        EXPECT_LT(img.At(0, 0).a, 0.05f) << c.name << ": a rounded shape leaves its corner clear";
        EXPECT_LT(img.At(w - 1, h - 1).a, 0.05f) << c.name;
        // Comparing two booleans checks both directions at once: the filled shapes must be nearly
        // opaque in the middle, and the ring must not be.
        EXPECT_EQ(img.At(w / 2, h / 2).a > 0.9f, c.centreFilled) << c.name;
    }
}

TEST(BuiltinSprites, PlayPointsRightAndCoinIsGold) {
    const auto sprites = BuildBuiltinSprites();
    const Image& play = Find(sprites, "Play")->image;
    // A right-pointing triangle has its wide base on the left.
    EXPECT_GT(Coverage(play, 0, 0, 64, 128), Coverage(play, 64, 0, 128, 128) * 1.3f);
    // The block tests above and this pixel use coordinates for a 128 x 128 picture, where (64, 64)
    // is the middle.
    const Color gold = Find(sprites, "Coin")->image.At(64, 64);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.5f);
    EXPECT_LT(gold.b, 0.4f);
}

TEST(BuiltinSprites, VibrationOffIsCrossedOut) {
    const auto sprites = BuildBuiltinSprites();
    const Image& on = Find(sprites, "VibrationOn")->image;
    const Image& off = Find(sprites, "VibrationOff")->image;
    // The slash runs corner to corner; the waves sit left and right of the phone.
    EXPECT_GT(off.At(30, 30).a, 0.9f);
    // The same pixel must be nearly clear without the slash, which shows that the opacity above
    // comes from the slash and not from the phone.
    EXPECT_LT(on.At(30, 30).a, 0.1f);
    // This block lies in the left-hand waves. The plain icon must have at least 0.2 more mean
    // alpha there, so a slash drawn over waves that are still present would not be enough.
    EXPECT_GT(Coverage(on, 8, 56, 30, 72), Coverage(off, 8, 56, 30, 72) + 0.2f);
}

}  // namespace
}  // namespace engine::render
