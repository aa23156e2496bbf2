/*
 * Drives colliders and physics queries through a scene and checks the answers against values
 * worked out by hand. Parameterised tables hold the shapes, layer masks and component changes.
 * Each test body builds its objects through the fixture, asks for a closest point, an overlap or a
 * ray hit, and compares the result. Tests that change a live scene either step frames before
 * asking again or query straight after the change, and that choice is part of what they check. The
 * last test needs no scene: it reads the component registry and writes fields through its type
 * tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

// One closest-point question. The collider that add returns is asked about query, a world-space
// point. Setting expected equal to query marks the point as lying inside the shape, and the test
// then demands exact equality.
struct ClosestCase {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    glm::vec3 position;
    glm::vec3 eulerDegrees;
    glm::vec3 scale;
    glm::vec3 query;
    glm::vec3 expected;
};

class ColliderClosestPointTest : public PhysicsSceneTest,
                                 public ::testing::WithParamInterface<ClosestCase> {};

// The transform is fully set before the collider is added, so the shape is asked about its final
// pose. ClosestPoint must take position, rotation and scale into account, as query and expected
// are both in world space.
TEST_P(ColliderClosestPointTest, PointItselfInsideAndTheNearestSurfacePointOutside) {
    const ClosestCase& c = GetParam();
    GameObject& object = Make("Shape");
    object.GetTransform().SetPosition(c.position);
    object.GetTransform().SetEulerAngles(c.eulerDegrees);
    object.GetTransform().SetLocalScale(c.scale);
    Collider& collider = c.add(object);
    const glm::vec3 got = collider.ClosestPoint(c.query);
    // An inside point must come back unchanged. A trip into local space and back would leave
    // rounding error, which the exact comparison catches. Surface points are computed, so they get
    // a tolerance of 1e-4.
    if (c.query == c.expected) {
        EXPECT_EQ(got, c.query) << "inside: the very point, bit for bit";
    } else {
        EXPECT_NEAR(glm::distance(got, c.expected), 0.0f, 1e-4f)
            << got.x << ", " << got.y << ", " << got.z;
    }
}

Collider& UnitBox(GameObject& o) {
    return *o.AddComponent<BoxCollider>();
}
// Along local x the box runs from 1 - 1 = 0 to 1 + 1 = 2, so the object's origin sits on one of
// its faces. A turn of 90 degrees about y carries local +x to world -z, which puts the far face at
// z = -2, the answer for a query at z = -5.
Collider& OffsetBox(GameObject& o) {
    auto* c = o.AddComponent<BoxCollider>();
    c->m_Size = {2, 1, 1};
    c->m_Center = {1, 0, 0};
    return *c;
}
Collider& Sphere(GameObject& o) {
    return *o.AddComponent<SphereCollider>();
}
// Height counts the caps: 3 overall less two radii of 0.5 leaves a core segment from y = -1 to y =
// 1. The point (0.1, 1.3, 0) is about 0.32 from the core's upper end, less than the radius, so it
// is inside the cap.
Collider& Capsule(GameObject& o) {
    auto* c = o.AddComponent<CapsuleCollider>();
    c->m_Radius = 0.5f;
    c->m_Height = 3.0f;
    return *c;
}

// The default box has edges of 1 and the default sphere a radius of 0.5. Scaling the box by 4
// along x moves its face from 0.5 to 2, so x = 1.5 is inside and x = 3 is answered with 2. A
// sphere scaled (1, 3, 1) stays a sphere of radius 0.5 * 3 = 1.5, even along x where the scale is
// 1. The capsule turned 90 degrees about z lies along x with its tips at -1.5 and 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderClosestPointTest,
    ::testing::Values(
        ClosestCase{"BoxInside",
                    UnitBox,
                    {5, 0, 0},
                    {0, 0, 0},
                    {1, 1, 1},
                    {5.2f, 0.3f, -0.1f},
                    {5.2f, 0.3f, -0.1f}},
        ClosestCase{"BoxAboveACorner",
                    UnitBox,
                    {5, 0, 0},
                    {0, 0, 0},
                    {1, 1, 1},
                    {7, 3, 2},
                    {5.5f, 0.5f, 0.5f}},
        ClosestCase{"ScaledBoxInsideOnlyWhenScaled",
                    UnitBox,
                    {0, 0, 0},
                    {0, 0, 0},
                    {4, 1, 1},
                    {1.5f, 0, 0},
                    {1.5f, 0, 0}},
        ClosestCase{
            "ScaledBoxOutside", UnitBox, {0, 0, 0}, {0, 0, 0}, {4, 1, 1}, {3, 0, 0}, {2, 0, 0}},
        ClosestCase{
            "TurnedOffsetBox", OffsetBox, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, -5}, {0, 0, -2}},
        ClosestCase{
            "SphereOutside", Sphere, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 4}, {0, 1, 0.5f}},
        ClosestCase{"SphereScaledUnevenlyTakesTheLargestAxis",
                    Sphere,
                    {0, 0, 0},
                    {0, 0, 0},
                    {1, 3, 1},
                    {2, 0, 0},
                    {1.5f, 0, 0}},
        ClosestCase{"CapsuleBesideItsCore",
                    Capsule,
                    {0, 0, 0},
                    {0, 0, 0},
                    {1, 1, 1},
                    {2, 0.5f, 0},
                    {0.5f, 0.5f, 0}},
        ClosestCase{"CapsuleInsideItsCap",
                    Capsule,
                    {0, 0, 0},
                    {0, 0, 0},
                    {1, 1, 1},
                    {0.1f, 1.3f, 0},
                    {0.1f, 1.3f, 0}},
        ClosestCase{"CapsuleLyingOnItsSide",
                    Capsule,
                    {0, 0, 0},
                    {0, 0, 90},
                    {1, 1, 1},
                    {-4, 0, 0},
                    {-1.5f, 0, 0}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Three stacked slabs on layers 0, 1, 2 and a trigger on layer 3 above them.
class QueryTest : public PhysicsSceneTest {
protected:
    // The slabs are 0.5 thick and one unit apart, so their tops lie at y = 0.25, -0.75 and -1.75.
    // The coin spans y = 1.5 to 2.5. A sphere of radius 3 at the origin therefore reaches all
    // four, and a ray coming down from above meets the coin before any slab.
    QueryTest() {
        for (int layer = 0; layer < 3; ++layer) {
            GameObject& slab = Box("Slab" + std::to_string(layer),
                                   {0, -static_cast<float>(layer), 0}, {4, 0.5f, 4});
            slab.SetLayer(layer);
        }
        Box("Coin", {0, 2, 0}, {1, 1, 0.2f}, /*trigger=*/true).SetLayer(3);
    }
    // Keeps the order of the query result, so comparing the names also checks the order in which
    // the colliders are reported.
    static std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (const Collider* c : found)
            names.push_back(c->GetGameObject().Name());
        return names;
    }
};

// Bit n of mask selects layer n, so 0b0101 admits layers 0 and 2. The overlap names must be listed
// in creation order, because the test compares the vectors without sorting them.
struct MaskCase {
    const char* name;
    std::uint32_t mask;
    TriggerQuery triggers;
    std::vector<std::string> overlaps;  // sphere of radius 3 around the origin
    const char* rayHits;                // ray straight down from y = 5; "" for none
};

class LayerMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMaskTest, QueriesSeeOnlyTheMaskedLayers) {
    const MaskCase& c = GetParam();
    const LayerMask mask{c.mask};
    EXPECT_EQ(Names(Physics::OverlapSphere(world, {0, 0, 0}, 3, mask, c.triggers)), c.overlaps);

    // The direction has length 2 on purpose. The distance must still be in world units: a hit on
    // the coin at y = 2.5 is 2.5 away, where counting in multiples of the direction would give
    // 1.25.
    const auto hit = Physics::Raycast(world, {0, 5, 0}, {0, -2, 0}, 20, mask, c.triggers);
    // A miss has no hit to look into, so this case ends here, before the optional is dereferenced
    // below.
    if (std::string(c.rayHits).empty()) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), c.rayHits);
    EXPECT_NEAR(hit->distance, 5.0f - hit->point.y, 1e-4f);
    // The hit carries the very component attached to the object, so callers can compare pointers.
    EXPECT_EQ(hit->collider, hit->collider->GetGameObject().GetComponent<BoxCollider>());
}

// A masked-out slab must not block the ray: with layer 2 alone the ray passes through Slab0 and
// Slab1 and reports Slab2. Ignoring triggers likewise lets it pass the coin and stop at Slab0,
// even though the mask admits every layer.
INSTANTIATE_TEST_SUITE_P(
    Masks, LayerMaskTest,
    ::testing::Values(
        MaskCase{
            "All", 0xffffffffu, TriggerQuery::Include, {"Slab0", "Slab1", "Slab2", "Coin"}, "Coin"},
        MaskCase{"AllButTriggers",
                 0xffffffffu,
                 TriggerQuery::Ignore,
                 {"Slab0", "Slab1", "Slab2"},
                 "Slab0"},
        MaskCase{"LayerOne", 0b0010, TriggerQuery::Include, {"Slab1"}, "Slab1"},
        MaskCase{"LayersZeroAndTwo", 0b0101, TriggerQuery::Include, {"Slab0", "Slab2"}, "Slab0"},
        MaskCase{"LayerTwoOnly", 0b0100, TriggerQuery::Include, {"Slab2"}, "Slab2"},
        MaskCase{"Nothing", 0, TriggerQuery::Include, {}, ""}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// One frame separates the layer change from the queries. Layer 5 then finds Slab0, and a mask of
// layers 0 to 2 no longer sees it, so the ray goes on to Slab1 below.
TEST_F(QueryTest, ALayerChangedAtRunTimeIsFollowed) {
    scene().FindObject("Slab0")->SetLayer(5);
    Frames(1);
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3, LayerMask{1u << 5})),
              std::vector<std::string>{"Slab0"});
    const auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 20, LayerMask{0b0111});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Slab1");
}

// With the piece at x = 10 the box is centred at x = 8 and the sphere at x = 12, so small probes
// can address each one separately. Gravity is off so that the body stays where the probes expect
// it.
TEST_F(PhysicsSceneTest, CompoundBodyAnswersQueriesPerCollider) {
    GameObject& piece = Make("Piece");
    piece.GetTransform().SetPosition({10, 0, 0});
    auto& left = Add<BoxCollider>(piece);
    left.m_Center = {-2, 0, 0};
    auto& right = Add<SphereCollider>(piece);
    right.m_Center = {2, 0, 0};
    auto& rb = Add<Rigidbody>(piece);
    rb.SetUseGravity(false);
    EXPECT_EQ(Bodies(), 1u) << "two colliders, one body";

    EXPECT_EQ(physics.OverlapSphere({12, 0, 0}, 0.1f), std::vector<Collider*>{&right});
    EXPECT_EQ(physics.OverlapSphere({8, 0, 0}, 0.1f), std::vector<Collider*>{&left});
    // The probe spans x = 8 to 12 and so reaches both shapes of the one body. Each must be listed
    // as its own collider, left before right as they were added.
    EXPECT_EQ(physics.OverlapSphere({10, 0, 0}, 2.0f), (std::vector<Collider*>{&left, &right}));
    const auto hit = physics.Raycast({12, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    // The hit names the collider that was struck and, separately, the Rigidbody that moves it; the
    // two colliders share the latter.
    EXPECT_EQ(hit->collider, &right);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(right.AttachedRigidbody(), &rb);

    // Switching one off rebuilds the body without it.
    left.SetEnabled(false);
    // No frame runs between the switch and this query, so the change must already show. The right
    // collider has to survive the rebuild under the same pointer.
    EXPECT_TRUE(physics.OverlapSphere({8, 0, 0}, 0.1f).empty());
    EXPECT_EQ(physics.OverlapSphere({12, 0, 0}, 0.1f), std::vector<Collider*>{&right});
}

// A compound piece whose right collider leaves and rejoins the body: after each change the
// queries name each collider once, with the Rigidbody it moves with, and the body count says
// which colliders carry bodies of their own.
struct CompoundChange {
    const char* name;
    /// Applied in turn, a physics step after each.
    std::vector<std::function<void(Collider& right, Rigidbody& rb)>> steps;
    // Bodies in the world once the last step has settled: 1 while both colliders share the
    // Rigidbody's body, 2 when each has its own.
    std::size_t bodies;
    /// Whether the right collider still moves with the Rigidbody.
    bool rightMovesWithBody;
};

class CompoundChangeTest : public PhysicsSceneTest,
                           public ::testing::WithParamInterface<CompoundChange> {};

// Repeats the layout of the compound test above, then applies the steps and asks the same
// questions whatever they did. The queries pass no trigger argument, yet must find the right
// collider while it is a trigger too.
TEST_P(CompoundChangeTest, QueriesNameEachColliderOnceWithItsRigidbody) {
    GameObject& piece = Make("Piece");
    piece.GetTransform().SetPosition({10, 0, 0});
    auto& left = Add<BoxCollider>(piece);
    left.m_Center = {-2, 0, 0};
    auto& right = Add<SphereCollider>(piece);
    right.m_Center = {2, 0, 0};
    auto& rb = Add<Rigidbody>(piece);
    rb.SetUseGravity(false);
    // Lets the compound body come into being first, so that the steps alter an existing body and
    // do not merely shape its creation.
    Frames(2);
    for (const auto& step : GetParam().steps) {
        step(right, rb);
        Frames(2);
    }

    EXPECT_EQ(Bodies(), GetParam().bodies);
    EXPECT_EQ(physics.OverlapSphere({12, 0, 0}, 0.1f), std::vector<Collider*>{&right});
    EXPECT_EQ(physics.OverlapSphere({8, 0, 0}, 0.1f), std::vector<Collider*>{&left});
    std::vector<Collider*> both = physics.OverlapSphere({10, 0, 0}, 2.0f);
    // Rebuilding may change the order in which the two are reported, so both lists are sorted by
    // address. A collider left registered twice would still show, as the vector would then hold
    // three entries.
    std::sort(both.begin(), both.end());
    std::vector<Collider*> expected{&left, &right};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(both, expected) << "each collider once";
    Rigidbody* const movesWith = GetParam().rightMovesWithBody ? &rb : nullptr;
    const auto hit = physics.Raycast({12, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &right);
    EXPECT_EQ(hit->rigidbody, movesWith);
}

// The cases that undo their change must end as they began, with one body and the Rigidbody
// attached. In the last two, the right collider is already a separate trigger body when the
// Rigidbody goes, and it must let go of it: the ray hit then reports a null rigidbody.
INSTANTIATE_TEST_SUITE_P(
    Changes, CompoundChangeTest,
    ::testing::Values(
        CompoundChange{"Unchanged", {}, 1, true},
        // A trigger beside a solid shape is a body of its own that follows the Rigidbody.
        CompoundChange{
            "RightTurnsTrigger", {[](Collider& c, Rigidbody&) { c.m_IsTrigger = true; }}, 2, true},
        CompoundChange{"RightTurnsTriggerAndBack",
                       {[](Collider& c, Rigidbody&) { c.m_IsTrigger = true; },
                        [](Collider& c, Rigidbody&) { c.m_IsTrigger = false; }},
                       1,
                       true},
        CompoundChange{"RightOffAndOn",
                       {[](Collider& c, Rigidbody&) { c.SetEnabled(false); },
                        [](Collider& c, Rigidbody&) { c.SetEnabled(true); }},
                       1,
                       true},
        // Without the Rigidbody both colliders are static bodies that move with nothing.
        CompoundChange{
            "RigidbodyOff", {[](Collider&, Rigidbody& rb) { rb.SetEnabled(false); }}, 2, false},
        CompoundChange{"RigidbodyOffAndOn",
                       {[](Collider&, Rigidbody& rb) { rb.SetEnabled(false); },
                        [](Collider&, Rigidbody& rb) { rb.SetEnabled(true); }},
                       1,
                       true},
        CompoundChange{
            "TriggerThenRigidbodyDestroyed",
            {[](Collider& c, Rigidbody&) { c.m_IsTrigger = true; },
             [](Collider&, Rigidbody& rb) { rb.GetGameObject().GetScene().Destroy(rb); }},
            2,
            false},
        CompoundChange{"TriggerThenRigidbodyOff",
                       {[](Collider& c, Rigidbody&) { c.m_IsTrigger = true; },
                        [](Collider&, Rigidbody& rb) { rb.SetEnabled(false); }},
                       2,
                       false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Type and field names are the strings by which components are looked up, so renaming one here
// breaks whatever refers to it by the old name.
TEST(PhysicsRegistryTest, SceneFilesCanNameEveryTypeAndItsFields) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    const std::vector<Expect> expected = {
        {"Rigidbody",
         {"m_Mass", "m_UseGravity", "m_IsKinematic", "m_CollisionDetection", "m_FreezeRotationX",
          "m_FreezeRotationY", "m_FreezeRotationZ", "m_Drag", "m_AngularDrag"}},
        {"BoxCollider", {"m_IsTrigger", "m_Center", "m_Size"}},
        {"SphereCollider", {"m_IsTrigger", "m_Center", "m_Radius"}},
        {"CapsuleCollider", {"m_IsTrigger", "m_Center", "m_Radius", "m_Height"}},
    };
    // Together with the lookups below, the equal count means that no type beyond these four is
    // registered. Fields are checked one way: an extra field goes unnoticed, a missing one fails.
    EXPECT_EQ(registry.All().size(), expected.size());
    for (const Expect& e : expected) {
        const ComponentType* type = registry.Find(e.type);
        ASSERT_NE(type, nullptr) << e.type;
        for (const char* field : e.fields)
            EXPECT_NE(type->FindField(field), nullptr) << e.type << "." << field;
    }

    // The base fields reach the base part of the component through the derived type's table.
    auto capsule = registry.Find("CapsuleCollider")->create();
    // The cast holds because the component was created by the entry registered under this type's
    // name. The capsule pointer keeps ownership; c merely borrows from it.
    auto* c = static_cast<CapsuleCollider*>(capsule.get());
    const ComponentType& capsuleType = *registry.Find("CapsuleCollider");
    *static_cast<bool*>(capsuleType.FindField("m_IsTrigger")->address(c)) = true;
    *static_cast<glm::vec3*>(capsuleType.FindField("m_Center")->address(c)) = {1, 2, 3};
    EXPECT_TRUE(c->m_IsTrigger);
    EXPECT_EQ(c->m_Center, glm::vec3(1, 2, 3));

    const FieldDecl* mode = registry.Find("Rigidbody")->FindField("m_CollisionDetection");
    ASSERT_EQ(mode->kind, FieldKind::Enum);
    // Compares names, numbers and order, so renumbering or reordering the enum values fails here.
    EXPECT_EQ(mode->enumValues,
              (std::vector<std::pair<std::string, int>>{{"Discrete", 0}, {"Continuous", 1}}));
    BoxCollider flat;
    // One zero edge is enough to be rejected, and it yields a single message for the whole size,
    // not one per axis. The collider belongs to no object, so validation works from its fields
    // alone.
    flat.m_Size = {1, 0, 1};
    EXPECT_EQ(TypeOf<BoxCollider>().validate(flat),
              std::vector<std::string>{"BoxCollider.m_Size: every edge must be > 0"});
}

}  // namespace
}  // namespace engine::physics::scene_tests
