/*
 * Checks where ComputeBlobShadows puts the round shadow under a caster, how that shadow fades with
 * height, and how TransformBounds boxes a transformed box. The placement cases share two ground
 * boxes and run one caster at a time through a table of expected ground heights. A separate test
 * raises a caster step by step over the platform and compares neighbouring results.
 */
#include "engine/render/blob_shadows.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace engine::render {
namespace {

// Ground pieces: a platform with its top at y = 0 and a low floor with its top at y = -4.
const Bounds kPlatform{{-2, -0.6f, -3}, {2, 0, 3}};
const Bounds kFloor{{-50, -5, -50}, {50, -4, 50}};

// The point is the middle of the box's bottom face, not its centre. With the defaults, feet at the
// origin give a box from (-0.5, 0, -0.5) to (0.5, 2, 0.5).
Bounds Caster(glm::vec3 feet, float height = 2.0f, float width = 1.0f) {
    return {feet - glm::vec3(width * 0.5f, 0, width * 0.5f),
            feet + glm::vec3(width * 0.5f, height, width * 0.5f)};
}

struct ShadowCase {
    std::string name;
    Bounds caster;
    std::vector<Bounds> receivers;
    bool expectBlob;
    float expectGroundY;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure prints the case name
// rather than the raw bytes of the struct.
void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}

class BlobShadowPlacement : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(BlobShadowPlacement, LandsOnTheGroundRightUnderTheCaster) {
    const ShadowCase& c = GetParam();
    const Bounds casters[] = {c.caster};
    const auto blobs = ComputeBlobShadows(casters, c.receivers, 0.4f, 6.0f);
    if (!c.expectBlob) {
        EXPECT_TRUE(blobs.empty());
        return;
    }
    // Fatal on purpose: the lines below index blobs[0], which does not exist when the result is
    // empty.
    ASSERT_EQ(blobs.size(), 1u);
    const glm::vec3 centre = (c.caster.min + c.caster.max) * 0.5f;
    EXPECT_FLOAT_EQ(blobs[0].center.y, c.expectGroundY);
    EXPECT_FLOAT_EQ(blobs[0].center.x, centre.x);
    EXPECT_FLOAT_EQ(blobs[0].center.z, centre.z);
    EXPECT_GT(blobs[0].radius, 0.0f);
    EXPECT_GT(blobs[0].darkness, 0.0f);
    EXPECT_LE(blobs[0].darkness, 0.4f);
}

// The drop is measured from the caster's feet against a reach of 6. Over the gap, feet at y = 1
// are 5 above the floor at -4, so a blob is expected; feet at 7 are past the reach of the platform
// at 0. A caster sunk to -0.5 is below the platform's top, so the floor 3.5 beneath it takes the
// blob. Receiver order varies between cases, so the result must not depend on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlobShadowPlacement,
    ::testing::Values(
        ShadowCase{"StandingOnAPlatform", Caster({0, 0, 0}), {kFloor, kPlatform}, true, 0.0f},
        ShadowCase{"JumpingOverAPlatform", Caster({1, 2.5f, 1}), {kPlatform, kFloor}, true, 0.0f},
        ShadowCase{"OverAGapFallsToTheFloor", Caster({0, 1, 10}), {kPlatform, kFloor}, true, -4.0f},
        ShadowCase{"SinkingIntoAPlatformShadesTheFloorNotItsTop",
                   Caster({0, -0.5f, 0}),
                   {kPlatform, kFloor},
                   true,
                   -4.0f},
        ShadowCase{"NoGroundAnywhere", Caster({0, 1, 10}), {kPlatform}, false, 0.0f},
        ShadowCase{"TooHighToShow", Caster({0, 7, 0}), {kPlatform}, false, 0.0f}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(BlobShadowFade, HigherCastersThrowSmallerFainterBlobs) {
    const Bounds receivers[] = {kPlatform};
    // Both starting values are larger than the first blob should give, as darkness is capped at
    // 0.4, so the first pass has something to be less than.
    float lastDarkness = 1.0f;
    float lastRadius = 100.0f;
    // The last height stays under the reach of 6, so a blob is still due at each step.
    for (float height : {0.0f, 1.0f, 3.0f, 5.5f}) {
        const Bounds casters[] = {Caster({0, height, 0})};
        const auto blobs = ComputeBlobShadows(casters, receivers, 0.4f, 6.0f);
        ASSERT_EQ(blobs.size(), 1u) << "height " << height;
        EXPECT_LT(blobs[0].darkness, lastDarkness) << "height " << height;
        EXPECT_LT(blobs[0].radius, lastRadius) << "height " << height;
        lastDarkness = blobs[0].darkness;
        lastRadius = blobs[0].radius;
    }
}

TEST(TransformBounds, HoldsTheMovedRotatedAndScaledBox) {
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    glm::mat4 model = glm::translate(glm::mat4(1.0f), {10, 2, -3});
    model = glm::rotate(model, glm::radians(90.0f), {0, 1, 0});
    model = glm::scale(model, {4, 1, 2});
    // A quarter turn about y swaps the x and z extents.
    const Bounds world = TransformBounds(unit, model);
    // The scale applies first and makes a 4 x 1 x 2 box; after the turn it is 2 wide in x and 4
    // deep in z. Around (10, 2, -3) that gives x 10 ± 1, y 2 ± 0.5 and z -3 ± 2.
    EXPECT_NEAR(world.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(world.max.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.min.y, 1.5f, 1e-5f);
    EXPECT_NEAR(world.max.y, 2.5f, 1e-5f);
    EXPECT_NEAR(world.min.z, -5.0f, 1e-5f);
    EXPECT_NEAR(world.max.z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::render
