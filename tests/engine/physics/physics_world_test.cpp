/*
 * Tests the physics world directly through body handles, with no scene objects on top. A long
 * scripted run is played twice and compared by hash, event count and throw count; short tests pin
 * down the integration of one step and the replacement of bad settings. The rest deals with input
 * the world must refuse or ignore without harm to later steps: spoiled descriptions, dead handles
 * and unusable new shapes. Log captures are opened before the call under test, since the messages
 * are part of what is checked.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/log/log.h"
#include "physics_fixtures.h"
#include "track_scene.h"

namespace engine::physics {
namespace {

// FNV-1a over the bits of every pose and velocity, so runs compare bit for bit.
std::uint64_t HashState(const PhysicsWorld& world, const std::vector<BodyHandle>& bodies) {
    std::uint64_t hash = 1469598103934665603ull;
    // Feeds raw bytes rather than values, so even 0.0 and -0.0 count as different. The vectors and
    // quaternions are plain packed floats, with no padding bytes to bring in noise.
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The order of the handles is part of the hash, so both runs must list their bodies alike. A
    // destroyed body may stay in the list, because a stale handle reads as a zero position instead
    // of failing.
    for (BodyHandle body : bodies) {
        const glm::vec3 p = world.Position(body);
        const glm::quat q = world.Rotation(body);
        const glm::vec3 v = world.Velocity(body);
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        mix(&v, sizeof v);
    }
    return hash;
}

struct RunResult {
    std::uint64_t hash = 0;
    int throws = 0;
    std::size_t events = 0;
};

// A scripted stretch of play: runners bounce, one is pushed sideways and spun, a loose box is
// knocked about, one runner is disabled for a while and one is destroyed.
RunResult ScriptedRun() {
    PhysicsWorld world;
    const scenes::TrackScene scene = scenes::MakeTrackScene(12, 40, 16);
    std::vector<BodyHandle> bodies = scenes::BuildTrackScene(world, scene);
    BodyDesc loose = fixtures::Dynamic(ShapeDesc::Box({0.3f, 0.2f, 0.4f}), {0.5f, 3, 4}, 77);
    loose.rotation = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
    // Added last, so that bodies.back() in the loop below is this box.
    bodies.push_back(world.CreateBody(loose));
    RunResult result;
    for (int i = 0; i < 400; ++i) {
        // Changes are made before the step of the same number. The runner disabled at 100 and
        // enabled at 160 therefore sits out steps 100 to 159, 60 in all.
        if (i == 50) world.AddForce(bodies[40], {30, 0, 10});
        if (i == 60) world.AddTorque(bodies.back(), {1, 2, 0.5f});
        if (i == 100) world.SetEnabled(bodies[41], false);
        if (i == 160) world.SetEnabled(bodies[41], true);
        if (i == 200) world.DestroyBody(bodies[42]);
        world.Step();
        // Events are counted after each step and before the runners are bounced, so the sum
        // reflects what the step itself reported.
        result.events += world.Events().size();
        result.throws += scenes::BounceRunners(world);
    }
    result.hash = HashState(world, bodies);
    return result;
}

TEST(DeterminismTest, TwoIdenticalRunsGiveIdenticalBits) {
    const RunResult first = ScriptedRun();
    const RunResult second = ScriptedRun();
    // Two runs in which nothing happened would agree as well, so this makes sure the comparison
    // below has something to compare.
    EXPECT_GT(first.throws, 50) << "the script must actually bounce the runners";
    EXPECT_EQ(first.throws, second.throws);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.hash, second.hash);
}

// Semi-implicit means that velocity is updated first and the new velocity moves the body. With h =
// 1/60 the speed becomes -20/60 = -0.333 and the height 10 - 20/3600 = 9.9944; moving by the old
// velocity would leave the body at exactly 10.
TEST(StepTest, OneStepIsOneSemiImplicitEulerStepOfTheStepLength) {
    PhysicsSettings settings;
    settings.stepLength = 1.0f / 60.0f;
    settings.gravity = {0, -20, 0};
    PhysicsWorld world(settings);
    const BodyHandle body =
        world.CreateBody(fixtures::Dynamic(ShapeDesc::Sphere(0.5f), {0, 10, 0}));

    world.Step();

    const float h = settings.stepLength;
    EXPECT_EQ(world.StepCount(), 1u);
    EXPECT_NEAR(world.Velocity(body).y, -20.0f * h, 1e-6f);
    EXPECT_NEAR(world.Position(body).y, 10.0f - 20.0f * h * h, 1e-6f);
}

TEST(StepTest, UnusableSettingsAreReplacedAndNamed) {
    // Opened before the world is made, because the constructor is what reports the setting.
    LogCapture capture;
    PhysicsSettings settings;
    settings.stepLength = 0.0f;
    PhysicsWorld world(settings);
    EXPECT_EQ(world.Settings().stepLength, 0.02f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "stepLength"));
}

// One way to ruin a good description. The spoiler is a plain function pointer, so the lambdas in
// the table can't capture anything; the field is the text the error must contain, with the shape's
// index where it concerns a shape.
struct BadDescCase {
    const char* name;
    void (*spoil)(BodyDesc&);
    const char* field;
};

class BadDescTest : public testing::TestWithParam<BadDescCase> {};

TEST_P(BadDescTest, IsRefusedWithTheFieldNamed) {
    const BadDescCase& c = GetParam();
    PhysicsWorld world;
    // Valid until spoiled, so the refusal can only come from the one change. It holds a single
    // box, which is why the cases may edit shapes[0] and why a pushed sphere is reported as
    // shapes[1].
    BodyDesc desc = fixtures::Dynamic(ShapeDesc::Box(glm::vec3(0.5f)), {0, 1, 0});
    c.spoil(desc);
    LogCapture capture;

    const BodyHandle body = world.CreateBody(desc);

    EXPECT_TRUE(body.IsNull());
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.field)) << "expected " << c.field;
    world.Step();  // and the world carries on
}

// NaN has its own case because it compares false with everything: a check written as mass <= 0
// would let it through. Layer 32 is the first value past the valid range of 0 to 31.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadDescTest,
    testing::Values(
        BadDescCase{"NoShapes", [](BodyDesc& d) { d.shapes.clear(); }, "shapes"},
        BadDescCase{"ZeroMass", [](BodyDesc& d) { d.mass = 0.0f; }, "mass"},
        BadDescCase{"NanMass", [](BodyDesc& d) { d.mass = NAN; }, "mass"},
        BadDescCase{"Layer32", [](BodyDesc& d) { d.layer = 32; }, "layer"},
        BadDescCase{"FlatBox", [](BodyDesc& d) { d.shapes[0].halfExtents.y = 0; },
                    "shapes[0].halfExtents"},
        BadDescCase{"NegativeRadius",
                    [](BodyDesc& d) { d.shapes.push_back(ShapeDesc::Sphere(-1)); },
                    "shapes[1].radius"},
        BadDescCase{"CapsuleNoHeight",
                    [](BodyDesc& d) { d.shapes[0] = ShapeDesc::Capsule(0.5f, 0); },
                    "shapes[0].height"},
        BadDescCase{"InfinitePosition", [](BodyDesc& d) { d.position.x = INFINITY; }, "position"},
        BadDescCase{"ZeroRotation", [](BodyDesc& d) { d.rotation = glm::quat(0, 0, 0, 0); },
                    "rotation"},
        BadDescCase{"NegativeFriction", [](BodyDesc& d) { d.friction = -1; }, "friction"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(HandleTest, StaleAndNullHandlesAreIgnored) {
    PhysicsWorld world;
    const BodyHandle body = world.CreateBody(fixtures::Dynamic(ShapeDesc::Sphere(1), {0, 5, 0}));
    world.DestroyBody(body);
    // Three kinds of dead handle: one whose body was destroyed, the null handle and one with an
    // index this world never gave out. Writes must do nothing, reads give zero or an empty
    // optional, and destroying a second time is harmless.
    for (BodyHandle h : {body, BodyHandle{}, BodyHandle{99, 0}}) {
        world.AddForce(h, {0, 100, 0});
        world.SetVelocity(h, {1, 1, 1});
        world.SetEnabled(h, false);
        world.DestroyBody(h);
        EXPECT_FALSE(world.IsValid(h));
        EXPECT_EQ(world.Position(h), glm::vec3(0.0f));
        EXPECT_FALSE(world.ClosestPoint(h, glm::vec3(0.0f)).has_value());
    }
    world.Step();
    EXPECT_EQ(world.BodyCount(), 0u);
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

struct ReshapeCase {
    const char* name;
    std::vector<ShapeDesc> before;
    std::vector<ShapeDesc> after;
    /// A point inside the body only before the change, and one inside it in both shapes.
    glm::vec3 lost;
    glm::vec3 kept;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a dump
// of the shape lists.
void PrintTo(const ReshapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReshapeTest : public ::testing::TestWithParam<ReshapeCase> {};

TEST_P(ReshapeTest, KeepsTheBodyAndQueriesSeeTheNewSize) {
    const ReshapeCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.isTrigger = true;
    desc.shapes = c.before;
    desc.userId = 7;
    const BodyHandle body = world.CreateBody(desc);
    world.Step();
    // A tiny sphere stands in for a point test, so points in the table keep more than 0.01 away
    // from the surfaces. The body is a trigger and the call names no trigger mode, so this relies
    // on triggers being included by default.
    auto inside = [&](glm::vec3 p) { return !world.OverlapSphere(p, 0.01f).empty(); };
    ASSERT_TRUE(inside(c.lost));
    ASSERT_TRUE(inside(c.kept));

    ASSERT_TRUE(world.SetShapes(body, c.after));
    EXPECT_TRUE(world.IsValid(body));
    EXPECT_EQ(world.BodyCount(), 1u);
    // Checked with no step in between: the query must not answer from the old bounds. The check
    // after the step shows that stepping doesn't bring the old size back.
    EXPECT_FALSE(inside(c.lost)) << "before the next step";
    EXPECT_TRUE(inside(c.kept));
    world.Step();
    EXPECT_FALSE(inside(c.lost)) << "after it";
}

// Each lost point lies between the old and the new surface, such as x = 0.75 for a radius going
// from 1 to 0.5. Capsule heights include the caps: 3 reaches y = 1.5 and 1.5 reaches 0.75, so y =
// 1.2 drops out. In the compound the box shrinks while the sphere grows, so both directions are
// covered in one call.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReshapeTest,
    ::testing::Values(ReshapeCase{"Sphere",
                                  {ShapeDesc::Sphere(1.0f)},
                                  {ShapeDesc::Sphere(0.5f)},
                                  {0.75f, 0, 0},
                                  {0.25f, 0, 0}},
                      ReshapeCase{"Box",
                                  {ShapeDesc::Box({1, 1, 1})},
                                  {ShapeDesc::Box({1, 0.2f, 1})},
                                  {0, 0.6f, 0},
                                  {0.9f, 0, 0}},
                      ReshapeCase{"Capsule",
                                  {ShapeDesc::Capsule(0.5f, 3.0f)},
                                  {ShapeDesc::Capsule(0.5f, 1.5f)},
                                  {0, 1.2f, 0},
                                  {0, 0.5f, 0}},
                      ReshapeCase{"Compound",
                                  {ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {-2, 0, 0}),
                                   ShapeDesc::Sphere(0.5f, {2, 0, 0})},
                                  {ShapeDesc::Box({0.2f, 0.2f, 0.2f}, {-2, 0, 0}),
                                   ShapeDesc::Sphere(1.0f, {2, 0, 0})},
                                  {-2.4f, 0, 0},
                                  {2.3f, 0, 0}}),
    [](const ::testing::TestParamInfo<ReshapeCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ReshapeTest, RefusesAnotherKindCountOrAnUnusableSizeAndChangesNothing) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.shapes = {ShapeDesc::Sphere(1.0f)};
    const BodyHandle body = world.CreateBody(desc);
    // In turn: another kind, another count, a zero radius and an offset. A new shape list must
    // match the old one in kind and number, and pass the size checks.
    const std::vector<ShapeDesc> refused[] = {
        {ShapeDesc::Box({1, 1, 1})},
        {ShapeDesc::Sphere(1.0f), ShapeDesc::Sphere(1.0f)},
        {ShapeDesc::Sphere(0.0f)},
        // Off centre: a lone centred shape would have to become a compound.
        {ShapeDesc::Sphere(1.0f, {1, 0, 0})},
    };
    for (const auto& shapes : refused)
        EXPECT_FALSE(world.SetShapes(body, shapes));
    world.Step();
    // The probe at 0.9 is inside only while the radius is still 1, so a half-applied change would
    // show here.
    EXPECT_FALSE(world.OverlapSphere({0.9f, 0, 0}, 0.01f).empty()) << "still the first sphere";
    EXPECT_FALSE(world.SetShapes(BodyHandle{}, desc.shapes));
}

}  // namespace
}  // namespace engine::physics
