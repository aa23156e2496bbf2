/*
 * Checks the list that BuildBuiltinSprites returns, which each test builds for itself. One test
 * walks the whole list for names, images and borders; the other looks up four shapes by name and
 * samples their alpha at two opposite corners and the centre.
 */
#include "engine/render/builtin_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine::render {
namespace {

// The result points into the caller's vector, so it holds only while that vector lives unchanged;
// an unknown name gives null.
const NamedSprite* Find(const std::vector<NamedSprite>& sprites, const std::string& name) {
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const NamedSprite& s) { return s.name == name; });
    return it == sprites.end() ? nullptr : &*it;
}

TEST(BuiltinSprites, EveryNameTheUiUsesIsThereOnce) {
    const auto sprites = BuildBuiltinSprites();
    std::set<std::string> names;
    for (const NamedSprite& s : sprites) {
        // The set comparison below cannot see a repeated name, so a refused insert is what reveals
        // one.
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
        EXPECT_FALSE(s.image.Empty()) << s.name;
        EXPECT_GE(s.border, 0);
        EXPECT_LE(s.border * 2, std::min(s.image.width, s.image.height)) << s.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"RoundedButton", "Circle", "Ring", "SoftDot", "Pill"}))
        << "the engine draws generic shapes only; a game's pictures are its content";
}

TEST(BuiltinSprites, ShapesCoverWhereTheyShouldAndCornersStayClear) {
    const auto sprites = BuildBuiltinSprites();
    struct Case {
        const char* name;
        bool centreFilled;
    };
    for (const Case& c : {Case{"RoundedButton", true}, Case{"Circle", true}, Case{"Ring", false},
                          Case{"Pill", true}}) {
        const NamedSprite* s = Find(sprites, c.name);
        ASSERT_NE(s, nullptr) << c.name;
        const Image& img = s->image;
        const int w = img.width;
        const int h = img.height;
        EXPECT_LT(img.At(0, 0).a, 0.05f) << c.name << ": a rounded shape leaves its corner clear";
        EXPECT_LT(img.At(w - 1, h - 1).a, 0.05f) << c.name;
        // Compares two booleans, so Ring passes with any centre alpha up to 0.9, not just a clear
        // one.
        EXPECT_EQ(img.At(w / 2, h / 2).a > 0.9f, c.centreFilled) << c.name;
    }
}

}  // namespace
}  // namespace engine::render
