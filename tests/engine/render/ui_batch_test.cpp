#include "engine/render/ui_batch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::render {
namespace {

constexpr glm::vec4 kFullUv{0, 0, 1, 1};

TEST(UiBatch, MergesNeighboursOfAKindAndKeepsDrawingOrder) {
    UiBatch batch;
    batch.AddShape({0, 0, 10, 10}, Color{}, 2, 1);
    batch.AddShape({0, 0, 10, 10}, Color{}, 2, 1);        // shapes run together
    batch.AddImage(7, {0, 0, 10, 10}, kFullUv, Color{});  // an image starts a run of its own
    batch.AddImage(7, {0, 0, 10, 10}, kFullUv, Color{});
    batch.AddShape({0, 0, 10, 10}, Color{}, 2, 1);  // a shape between breaks it
    batch.AddImage(7, {0, 0, 10, 10}, kFullUv, Color{});
    batch.AddImage(9, {0, 0, 10, 10}, kFullUv, Color{});  // and so does another texture
    struct Run {
        std::uint32_t texture, first, count;
    };
    const Run expected[] = {{0, 0, 12}, {7, 12, 12}, {0, 24, 6}, {7, 30, 6}, {9, 36, 6}};
    const auto& commands = batch.Commands();
    ASSERT_EQ(commands.size(), std::size(expected));
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].texture, expected[i].texture);
        EXPECT_EQ(commands[i].Shapes(), expected[i].texture == 0);
        EXPECT_EQ(commands[i].first, expected[i].first);
        EXPECT_EQ(commands[i].count, expected[i].count);
    }
}

TEST(UiBatch, EmptyOrInvisibleQuadsAreDropped) {
    UiBatch batch;
    batch.AddShape({0, 0, 0, 10}, Color{}, 0, 1);
    batch.AddImage(1, {0, 0, 10, -1}, kFullUv, Color{});
    batch.AddShape({0, 0, 10, 10}, Color{1, 1, 1, 0}, 0, 1);
    EXPECT_EQ(batch.QuadCount(), 0u);
    EXPECT_TRUE(batch.Commands().empty());
}

TEST(UiBatch, ImagesAreUprightAndColoursPremultiplied) {
    UiBatch batch;
    batch.AddImage(1, {10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f}, Color{1, 0.5f, 0, 0.5f});
    for (const UiVertex& v : batch.Vertices()) {
        // The picture's top row (v0 = 0.2) goes to the rectangle's top edge (y = 60).
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y == 60.0f ? 0.2f : 0.4f);
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x == 10.0f ? 0.1f : 0.3f);
        EXPECT_EQ(v.color, glm::vec4(0.5f, 0.25f, 0.0f, 0.5f));
        EXPECT_FLOAT_EQ(v.shape.w, 0.0f) << "images sample the texture";
    }
}

TEST(UiBatch, ShapesCarryTheirSignedDistanceFrameAndRoomForTheSoftEdge) {
    UiBatch batch;
    batch.AddShape({100, 100, 80, 40}, Color{}, 50, 8);  // radius clamps to half the height
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : batch.Vertices()) {
        EXPECT_EQ(v.shape, glm::vec4(40, 20, 20, 8));
        EXPECT_FLOAT_EQ(v.local.x, v.position.x - 140.0f);
        EXPECT_FLOAT_EQ(v.local.y, v.position.y - 120.0f);
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_LT(minX, 100.0f - 4.0f);
    EXPECT_GT(maxX, 180.0f + 4.0f);
}

TEST(UiBatch, NineSliceKeepsCornersSquareWhenStretched) {
    UiBatch batch;
    // A 128 px sprite with a 40 px border, drawn 400 x 64: corners scale with the 64 px side.
    batch.AddNineSlice(3, {0, 0, 400, 64}, kFullUv, {128, 128}, 40, Color{});
    ASSERT_EQ(batch.QuadCount(), 9u);
    const auto& v = batch.Vertices();
    // The first quad is the lower-left corner.
    const float cornerWidth = v[1].position.x - v[0].position.x;
    const float cornerHeight = v[2].position.y - v[1].position.y;
    EXPECT_FLOAT_EQ(cornerWidth, 20.0f);
    EXPECT_FLOAT_EQ(cornerHeight, 20.0f);
    EXPECT_FLOAT_EQ(v[1].uv.x - v[0].uv.x, 40.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[0].uv.y, 1.0f) << "the lower-left corner shows the picture's bottom row";
    // The middle column stretches over the rest of the width.
    const float middleWidth = v[7].position.x - v[6].position.x;
    EXPECT_FLOAT_EQ(middleWidth, 360.0f);
}

}  // namespace
}  // namespace engine::render
