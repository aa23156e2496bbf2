/*
 * Checks ray casts and sphere overlaps against one fixed scene, where a body is found only if its
 * layer bit is in the mask and, for a trigger, if the query includes triggers. The scene is built
 * afresh for each test and never stepped, so queries must work on bodies straight after creation.
 * Tables of cases drive one test body for rays and one for spheres, while plain tests cover
 * degenerate rays and a layer change between two queries.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "physics_fixtures.h"

namespace engine::physics {
namespace {

using fixtures::StaticBox;

// Three boxes in a row along +z on layers 0, 1 and 2, and a trigger on layer 3 in front of them.
class QueryScene : public testing::Test {
protected:
    // Bodies are made from far to near, so slot order is the reverse of distance order and a test
    // can tell the two apart. The sizes are half extents: the near faces lie at z = 9.5, 4.5 and
    // 1.5, and the trigger's at 0.95.
    void SetUp() override {
        m_World.CreateBody(StaticBox(glm::vec3(0.5f), {0, 0, 10}, 10, false, 0));
        m_World.CreateBody(StaticBox(glm::vec3(0.5f), {0, 0, 5}, 11, false, 1));
        m_World.CreateBody(StaticBox(glm::vec3(0.5f), {0, 0, 2}, 12, false, 2));
        m_World.CreateBody(StaticBox({1, 1, 0.05f}, {0, 0, 1}, 13, true, 3));
    }
    PhysicsWorld m_World;
};

struct RayCase {
    const char* name;
    std::uint32_t mask;
    TriggerQuery triggers;
    float maxDistance;
    // Empty when the ray must miss; the distance below is then not looked at.
    std::optional<std::uint64_t> expected;
    float distance;
};

class RaycastTest : public QueryScene, public testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestBodyOnTheMask) {
    const RayCase& c = GetParam();
    // Not unit length on purpose: the distance is measured in world units all the same.
    const auto hit = m_World.Raycast({0, 0, -1}, {0, 0, 4}, c.maxDistance, c.mask, c.triggers);
    // Asserted rather than expected, because the lines below dereference both optionals.
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (!hit) return;
    EXPECT_EQ(hit->userId, *c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at z = -1, so the hit at distance 1.95 must lie at z = 0.95. The normal faces
    // back towards the start.
    EXPECT_NEAR(hit->point.z, c.distance - 1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(m_World.UserId(hit->body), *c.expected);
}

constexpr std::uint32_t Bit(int layer) {
    return 1u << layer;
}

// A distance is the near face minus the start: 9.5 + 1 = 10.5 for body 10, which is why a limit of
// 10 misses it.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastTest,
    testing::Values(RayCase{"AllHitsTrigger", kAllLayers, TriggerQuery::Include, 20, 13, 1.95f},
                    RayCase{"AllIgnoringTriggers", kAllLayers, TriggerQuery::Ignore, 20, 12, 2.5f},
                    RayCase{"OnlyLayer1", Bit(1), TriggerQuery::Include, 20, 11, 5.5f},
                    RayCase{"Layers0And1", Bit(0) | Bit(1), TriggerQuery::Include, 20, 11, 5.5f},
                    RayCase{"OnlyLayer0", Bit(0), TriggerQuery::Include, 20, 10, 10.5f},
                    RayCase{"TooShort", Bit(0), TriggerQuery::Include, 10, std::nullopt, 0},
                    RayCase{"EmptyMask", 0, TriggerQuery::Include, 20, std::nullopt, 0},
                    RayCase{"UnusedLayer", Bit(7), TriggerQuery::Include, 20, std::nullopt, 0}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(QueryScene, RaycastWithoutDirectionOrLengthHitsNothing) {
    EXPECT_FALSE(m_World.Raycast({0, 0, -1}, glm::vec3(0.0f), 20).has_value());
    EXPECT_FALSE(m_World.Raycast({0, 0, -1}, {0, 0, 1}, 0.0f).has_value());
    EXPECT_FALSE(m_World.Raycast({0, 0, -1}, {0, 0, 1}, -5.0f).has_value());
}

struct OverlapCase {
    const char* name;
    glm::vec3 center;
    float radius;
    std::uint32_t mask;
    TriggerQuery triggers;
    std::vector<std::uint64_t> expected;
};

class OverlapTest : public QueryScene, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, FindsBodiesOnTheMaskInSlotOrder) {
    const OverlapCase& c = GetParam();
    // Whole vectors are compared, so a wrong order or a repeated id fails just like a missing
    // body.
    EXPECT_EQ(m_World.OverlapSphere(c.center, c.radius, c.mask, c.triggers), c.expected);
}

// Touching counts as overlap: at z = 3 a radius of 0.5 just reaches the face at 2.5. In the corner
// case each axis is only 0.35 past the box, under the radius of 0.55, but the real distance is
// 0.35 * sqrt(3), about 0.61.
INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapTest,
    testing::Values(
        // Slot order, not distance order: the far box on layer 0 comes first.
        OverlapCase{"EverythingInReach",
                    {0, 0, 5},
                    5.0f,
                    kAllLayers,
                    TriggerQuery::Include,
                    {10, 11, 12, 13}},
        OverlapCase{
            "WithoutTriggers", {0, 0, 5}, 5.0f, kAllLayers, TriggerQuery::Ignore, {10, 11, 12}},
        OverlapCase{
            "MaskPicksLayers", {0, 0, 5}, 5.0f, Bit(1) | Bit(3), TriggerQuery::Include, {11, 13}},
        OverlapCase{"JustTouchingAFace", {0, 0, 3}, 0.5f, kAllLayers, TriggerQuery::Include, {12}},
        // Inside the corner of the box's bounds but farther than the radius from the box.
        OverlapCase{"NearTheCornerButOutside",
                    {0.85f, 0.85f, 2.85f},
                    0.55f,
                    kAllLayers,
                    TriggerQuery::Include,
                    {}},
        OverlapCase{
            "CentreInsideABox", {0.1f, 0.1f, 10}, 0.01f, kAllLayers, TriggerQuery::Include, {10}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(QueryScene, LayerChangesAreSeenByTheNextQuery) {
    // The first body made in SetUp; the assertion guards this hand-written handle.
    const BodyHandle box{0, 0};
    ASSERT_EQ(m_World.UserId(box), 10u);
    m_World.SetLayer(box, 5);
    EXPECT_EQ(m_World.OverlapSphere({0, 0, 10}, 1.0f, Bit(5)), std::vector<std::uint64_t>{10});
    EXPECT_TRUE(m_World.OverlapSphere({0, 0, 10}, 1.0f, Bit(0)).empty());

    engine::LogCapture capture;
    // 31 is the highest layer a 32-bit mask can select, so 32 is refused with a warning and the
    // earlier change to 5 stands.
    m_World.SetLayer(box, 32);
    EXPECT_EQ(m_World.Layer(box), 5u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "layer must be 0..31"));
}

}  // namespace
}  // namespace engine::physics
