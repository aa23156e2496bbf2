/*
 * Checks PhysicsWorld::ClosestPoint against answers worked out by hand. The table test builds a
 * fresh world with one static body of one shape and asks for the point nearest to a query; a
 * second test does the same for a body of two shapes and for a null handle. A query inside a shape
 * must come back as it is, and one outside must land on the surface. No simulation step is run, so
 * bodies stay where they were created.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace engine::physics {
namespace {

struct ClosestCase {
    const char* name;
    ShapeDesc shape;
    glm::vec3 bodyPosition;
    glm::quat bodyRotation;
    // Query and expected point are in world space, while an offset in the shape is relative to the
    // body.
    glm::vec3 query;
    glm::vec3 expected;
};

// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
// 90 degrees about y: the body's local +x points along world -z.
const glm::quat kQuarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
// 90 degrees about z: a capsule's long axis lies along world x.
const glm::quat kQuarterZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));

class ClosestPointTest : public testing::TestWithParam<ClosestCase> {};

TEST_P(ClosestPointTest, MatchesGeometry) {
    const ClosestCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.shapes = {c.shape};
    desc.position = c.bodyPosition;
    desc.rotation = c.bodyRotation;
    const BodyHandle body = world.CreateBody(desc);
    // Stops here if the body was not made, since the query below would then say nothing about
    // geometry.
    ASSERT_FALSE(body.IsNull());

    const std::optional<glm::vec3> p = world.ClosestPoint(body, c.query);
    ASSERT_TRUE(p.has_value());
    // The tolerance leaves room for float rounding when points are turned into the body's frame
    // and back.
    EXPECT_NEAR(p->x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p->y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p->z, c.expected.z, 1e-4f);
}

// Box takes half extents: with {1, 2, 3} the query (4, -7, 9) is clamped to (1, -2, 3). Capsule
// takes a radius and a full height, caps included, so 0.5 and 3 put the tips at 1.5 and the cap
// centres at 1. The point (0, 1.3, 0.1) is about 0.32 from the upper centre, less than 0.5, and so
// inside. In the rotated case the half extent of 2 points along world z, which gives -2.
INSTANTIATE_TEST_SUITE_P(
    ShapeKinds, ClosestPointTest,
    testing::Values(
        ClosestCase{"BoxInside",
                    ShapeDesc::Box({1, 2, 3}),
                    {10, 0, 0},
                    kIdentity,
                    {10.5f, -1.5f, 2.9f},
                    {10.5f, -1.5f, 2.9f}},
        ClosestCase{"BoxOutsideFace",
                    ShapeDesc::Box({1, 2, 3}),
                    {10, 0, 0},
                    kIdentity,
                    {10, 5, 0},
                    {10, 2, 0}},
        ClosestCase{"BoxOutsideCorner",
                    ShapeDesc::Box({1, 2, 3}),
                    {0, 0, 0},
                    kIdentity,
                    {4, -7, 9},
                    {1, -2, 3}},
        ClosestCase{"BoxRotatedBody",
                    ShapeDesc::Box({2, 0.5f, 0.5f}),
                    {0, 0, 0},
                    kQuarterY,
                    {0, 0, -5},
                    {0, 0, -2}},
        ClosestCase{"BoxOffsetInBody",
                    ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0, 3, 0}),
                    {1, 0, 0},
                    kIdentity,
                    {1, 10, 0},
                    {1, 3.5f, 0}},
        ClosestCase{"SphereInside",
                    ShapeDesc::Sphere(2),
                    {0, 1, 0},
                    kIdentity,
                    {0.5f, 2, 0.5f},
                    {0.5f, 2, 0.5f}},
        ClosestCase{
            "SphereOutside", ShapeDesc::Sphere(2), {0, 1, 0}, kIdentity, {0, 1, 10}, {0, 1, 2}},
        ClosestCase{
            "SphereOnSurface", ShapeDesc::Sphere(2), {0, 0, 0}, kIdentity, {0, -2, 0}, {0, -2, 0}},
        ClosestCase{"CapsuleInsideCap",
                    ShapeDesc::Capsule(0.5f, 3),
                    {0, 0, 0},
                    kIdentity,
                    {0, 1.3f, 0.1f},
                    {0, 1.3f, 0.1f}},
        ClosestCase{"CapsuleOutsideSide",
                    ShapeDesc::Capsule(0.5f, 3),
                    {0, 0, 0},
                    kIdentity,
                    {4, 0.7f, 0},
                    {0.5f, 0.7f, 0}},
        ClosestCase{"CapsuleOutsideTip",
                    ShapeDesc::Capsule(0.5f, 3),
                    {0, 0, 0},
                    kIdentity,
                    {0, 9, 0},
                    {0, 1.5f, 0}},
        ClosestCase{"CapsuleLyingAlongX",
                    ShapeDesc::Capsule(0.5f, 3),
                    {0, 0, 0},
                    kQuarterZ,
                    {-9, 0, 0},
                    {-1.5f, 0, 0}},
        // A capsule shorter than its diameter is a sphere.
        ClosestCase{"CapsuleShorterThanWide",
                    ShapeDesc::Capsule(1, 1),
                    {0, 0, 0},
                    kIdentity,
                    {0, 5, 0},
                    {0, 1, 0}}),
    [](const testing::TestParamInfo<ClosestCase>& paramInfo) { return paramInfo.param.name; });

TEST(ClosestPointCompound, NearestShapeWinsAndInsideAnyIsThePoint) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.type = BodyType::Dynamic;
    // The outer surfaces lie at x = -2 - 0.5 = -2.5 for the box and 2 + 0.5 = 2.5 for the sphere,
    // so each query shows which shape was chosen.
    desc.shapes = {ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {-2, 0, 0}),
                   ShapeDesc::Sphere(0.5f, {2, 0, 0})};
    const BodyHandle body = world.CreateBody(desc);

    const glm::vec3 nearSphere = *world.ClosestPoint(body, {5, 0, 0});
    EXPECT_NEAR(nearSphere.x, 2.5f, 1e-5f);
    const glm::vec3 nearBox = *world.ClosestPoint(body, {-5, 0, 0});
    EXPECT_NEAR(nearBox.x, -2.5f, 1e-5f);
    const glm::vec3 insideSphere(2.1f, 0.2f, 0.0f);
    // Exact equality on purpose: a point inside any one shape is returned unchanged, without
    // rounding. This one is about 0.22 from the sphere's centre, within its radius of 0.5.
    EXPECT_EQ(*world.ClosestPoint(body, insideSphere), insideSphere);
    // A null handle gives an empty result, not a made-up point.
    EXPECT_FALSE(world.ClosestPoint(BodyHandle{}, insideSphere).has_value());
}

}  // namespace
}  // namespace engine::physics
