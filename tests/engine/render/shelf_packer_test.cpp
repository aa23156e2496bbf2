/*
 * Checks an atlas packer through its results alone: each allocation gives a rectangle as x, y,
 * width and height, or nothing when the request cannot be met. One test fills an atlas and
 * compares every new rectangle with those already placed; the other releases part of a full atlas
 * and allocates there again.
 */
#include "engine/render/shelf_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::render {
namespace {

bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap. The
    // second test needs this: rows at y 0 to 32 and from y 32 touch, and 32 < 0 + 32 is false.
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(ShelfPacker, PlacesPicturesInsideWithoutOverlapUntilFull) {
    ShelfPacker packer(256, 128, 2);
    std::vector<glm::ivec4> placed;
    const glm::ivec2 sizes[] = {{100, 30}, {60, 20}, {90, 40}, {200, 25}, {40, 40}, {120, 10}};
    for (const glm::ivec2 size : sizes) {
        const auto spot = packer.Allocate(size.x, size.y);
        ASSERT_TRUE(spot) << size.x << "x" << size.y;
        EXPECT_EQ(spot->z, size.x);
        EXPECT_EQ(spot->w, size.y);
        EXPECT_GE(spot->x, 0);
        EXPECT_GE(spot->y, 0);
        EXPECT_LE(spot->x + spot->z, 256);
        EXPECT_LE(spot->y + spot->w, 128);
        for (const glm::ivec4& other : placed)
            EXPECT_FALSE(Overlap(*spot, other));
        placed.push_back(*spot);
    }
    EXPECT_FALSE(packer.Allocate(250, 60)) << "no room left for a shelf this tall";
    EXPECT_FALSE(packer.Allocate(300, 5)) << "wider than the atlas";
    EXPECT_FALSE(packer.Allocate(0, 5));
}

TEST(ShelfPacker, ResetBelowKeepsTheRowsAboveAndReusesTheRest) {
    ShelfPacker packer(128, 128, 0);
    const auto kept = packer.Allocate(128, 32);
    ASSERT_TRUE(kept);
    const int top = packer.UsedHeight();
    EXPECT_EQ(top, 32);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(packer.Allocate(128, 32));
    EXPECT_FALSE(packer.Allocate(10, 10));
    packer.ResetBelow(top);
    // A height of 96 is exactly 128 - 32, so this fits only if all three released rows have become
    // one free area again.
    const auto again = packer.Allocate(128, 96);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->y, 32);
    EXPECT_FALSE(Overlap(*kept, *again));
}

}  // namespace
}  // namespace engine::render
