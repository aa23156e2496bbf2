/*
 * Checks that a ParticleEffect emits one burst into the world's ParticleField on each activation,
 * counts its plays and turns its design values into BurstSettings. The fixture registers its own
 * field as the world's service, so the tests can read what a play added. Effects are made
 * inactive, given their values and then activated, because activation is what emits the burst. The
 * checks of validate's messages and of a copied effect do without the fixture.
 */
#include "engine/present/particle_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/present/particle_field.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

class ParticleEffects : public testing_support::SceneFixture {
protected:
    ParticleEffects() { world.SetService<ParticleField>(&field); }
    // The world belongs to the base fixture and outlives field, which is destroyed right after
    // this body. Clearing the service keeps the world from holding a pointer to a dead field.
    ~ParticleEffects() override { world.SetService<ParticleField>(nullptr); }

    /// An effect laid out inactive, as levels do, under a parent object.
    ParticleEffect& MakeEffect(GameObject* parent = nullptr) {
        GameObject& o = Make("Effect", parent);
        // Adding the component to an active object would play a burst at once, with the default
        // values, before the test could set its own.
        o.SetActive(false);
        return Add<ParticleEffect>(o);
    }

    ParticleField field;
};

TEST_F(ParticleEffects, EachActivationPlaysOneBurst) {
    ParticleEffect& e = MakeEffect();
    e.m_Count = 12;
    GameObject& o = e.GetGameObject();
    EXPECT_EQ(e.PlayCount(), 0);
    EXPECT_EQ(field.Count(), 0u);

    o.SetActive(true);
    EXPECT_EQ(e.PlayCount(), 1);
    EXPECT_EQ(field.Count(), 12u);
    Frames(3);
    o.SetActive(true);
    EXPECT_EQ(e.PlayCount(), 1) << "staying active plays nothing more";

    o.SetActive(false);
    o.SetActive(true);
    e.SetEnabled(false);
    e.SetEnabled(true);
    EXPECT_EQ(e.PlayCount(), 3);
    // Three plays of 12 make 36: the first activation, the object switched off and on, and the
    // component disabled and enabled.
    EXPECT_EQ(field.Count(), 36u);
}

TEST_F(ParticleEffects, AParentsActivationPlaysTheEffectsBelowIt) {
    GameObject& coin = Make("Coin");
    coin.SetActive(false);
    ParticleEffect& e = MakeEffect(&coin);
    // The effect's own object is marked active here, but it plays only once the parent above it is
    // active too.
    e.GetGameObject().SetActive(true);
    EXPECT_EQ(e.PlayCount(), 0) << "its parent is still inactive";
    coin.SetActive(true);
    EXPECT_EQ(e.PlayCount(), 1);
}

TEST_F(ParticleEffects, BurstsStayBehindWhenTheEffectIsHiddenAgain) {
    ParticleEffect& e = MakeEffect();
    e.GetGameObject().SetActive(true);
    const std::size_t emitted = field.Count();
    ASSERT_GT(emitted, 0u);
    e.GetGameObject().SetActive(false);
    // 0.1 s is well below the default shortest lifetime of 1 s, so a lower count would mean that
    // hiding the effect had removed particles.
    field.Update(0.1f);
    EXPECT_EQ(field.Count(), emitted);
}

TEST_F(ParticleEffects, BurstsFromTheObjectWithTheDesignersValuesScaledBySize) {
    GameObject& holder = Make("Holder");
    holder.GetTransform().SetPosition({2.0f, 1.0f, 9.0f});
    // A turn of 90 degrees about z takes the up axis (0, 1, 0) to (-1, 0, 0). The turn and the
    // position are set on the parent, so the burst has to use world values rather than the
    // effect's local ones.
    holder.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    ParticleEffect& e = MakeEffect(&holder);
    e.m_Shape = render::ParticleShape::Glow;
    e.m_Count = 7;
    e.m_Spread = 180.0f;
    e.m_SpeedMin = 1.0f;
    e.m_SpeedMax = 2.0f;
    e.m_Gravity = {0.0f, 1.0f, 0.0f};
    e.m_Drag = 2.0f;
    e.m_LifetimeMin = 0.3f;
    e.m_LifetimeMax = 0.5f;
    e.m_StartSize = 0.3f;
    e.m_EndSize = 0.1f;
    e.m_SpinMax = 90.0f;
    e.m_Size = 2.0f;
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    e.m_Colors = {red, white};

    // Burst only works out the settings and emits nothing: the 7 particles counted further down
    // come from the activation alone.
    const render::BurstSettings b = e.Burst();
    EXPECT_FLOAT_EQ(b.origin.x, 2.0f);
    EXPECT_FLOAT_EQ(b.origin.z, 9.0f);
    EXPECT_NEAR(b.direction.x, -1.0f, 1e-5f) << "the burst follows the object's up axis";
    EXPECT_EQ(b.shape, render::ParticleShape::Glow);
    EXPECT_EQ(b.count, 7);
    EXPECT_FLOAT_EQ(b.spreadDegrees, 180.0f);
    // Size scales how big and how fast, not how long or how it slows and spins.
    EXPECT_FLOAT_EQ(b.speedMin, 2.0f);
    EXPECT_FLOAT_EQ(b.speedMax, 4.0f);
    // Gravity doubles together with the speeds, so a burst of size 2 follows paths of the same
    // shape, twice as large, in the same time.
    EXPECT_FLOAT_EQ(b.gravity.y, 2.0f);
    EXPECT_FLOAT_EQ(b.startSize, 0.6f);
    EXPECT_FLOAT_EQ(b.endSize, 0.2f);
    EXPECT_FLOAT_EQ(b.lifetimeMin, 0.3f);
    EXPECT_FLOAT_EQ(b.lifetimeMax, 0.5f);
    EXPECT_FLOAT_EQ(b.drag, 2.0f);
    EXPECT_FLOAT_EQ(b.spinMax, 90.0f);

    e.GetGameObject().SetActive(true);
    ASSERT_EQ(field.Count(), 7u);
    for (const render::Particle& p : field.System().Particles()) {
        // Red has g = 0, and white has g and b at 1. A blend of the two, such as (1, 0.5, 0.5),
        // matches neither, so this shows that a particle takes one listed colour whole.
        const bool known = (p.color.r == 1 && p.color.g == 0) || (p.color.g == 1 && p.color.b == 1);
        EXPECT_TRUE(known) << p.color.r << "," << p.color.g << "," << p.color.b;
    }
}

TEST(ParticleEffectDesign, ValuesThatMakeNoBurstAreNamed) {
    struct Case {
        const char* name;
        // Changes one field of a default effect, and must break one rule only. For example,
        // m_SpeedMin = 9 passes the default m_SpeedMax of 6, while m_LifetimeMin = 0 still lies
        // below its maximum, so it brings no second message about the order.
        void (*breakIt)(ParticleEffect&);
        const char* problem;
    } cases[] = {
        {"negative count", [](ParticleEffect& e) { e.m_Count = -1; },
         "m_Count cannot be negative, got -1"},
        {"spread past every direction", [](ParticleEffect& e) { e.m_Spread = 200.0f; },
         "m_Spread must be from 0 to 180 degrees, got 200"},
        {"speeds the wrong way round", [](ParticleEffect& e) { e.m_SpeedMin = 9.0f; },
         "m_SpeedMin (9) is above m_SpeedMax (6)"},
        {"negative drag", [](ParticleEffect& e) { e.m_Drag = -1.0f; },
         "m_Drag must be at least 0, got -1"},
        {"no lifetime", [](ParticleEffect& e) { e.m_LifetimeMin = 0.0f; },
         "m_LifetimeMin must be above 0, got 0"},
        {"lifetimes the wrong way round", [](ParticleEffect& e) { e.m_LifetimeMax = 0.5f; },
         "m_LifetimeMin (1) is above m_LifetimeMax (0.5)"},
        {"negative size", [](ParticleEffect& e) { e.m_EndSize = -0.1f; },
         "m_EndSize must be at least 0, got -0.1"},
        {"no colour", [](ParticleEffect& e) { e.m_Colors.clear(); },
         "m_Colors: at least one colour"},
        {"no scale", [](ParticleEffect& e) { e.m_Size = 0.0f; }, "m_Size must be above 0, got 0"},
    };
    const auto& type = TypeOf<ParticleEffect>();
    // The defaults have to be valid themselves, or the cases below would report more than the one
    // problem they expect.
    EXPECT_TRUE(type.validate(ParticleEffect()).empty());
    for (const Case& c : cases) {
        ParticleEffect e;
        c.breakIt(e);
        const auto problems = type.validate(e);
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_EQ(problems[0], c.problem) << c.name;
    }
}

TEST_F(ParticleEffects, WithoutAParticleFieldPlaysAreStillCounted) {
    // The field still exists but is no longer registered, so the play has nowhere to emit and
    // field stays empty.
    world.SetService<ParticleField>(nullptr);
    ParticleEffect& e = MakeEffect();
    e.GetGameObject().SetActive(true);
    EXPECT_EQ(e.PlayCount(), 1);
    EXPECT_EQ(field.Count(), 0u);
}

TEST(ParticleEffectDesign, ACopyCountsOnlyItsOwnPlays) {
    World world;
    world.LoadSceneNow("Copy", [](Scene&) {});
    GameObject& o = world.GetScene().CreateObject("Effect");
    auto* e = o.AddComponent<ParticleEffect>();
    e->m_Count = 5;
    // The object is active, so AddComponent has already played once, before any copy is made. If
    // the count were copied too, the copy would show 2 after its own play instead of 1.
    ASSERT_EQ(e->PlayCount(), 1);
    GameObject& copy = world.GetScene().Instantiate(o);
    auto* c = copy.GetComponent<ParticleEffect>();
    EXPECT_EQ(c->m_Count, 5);
    EXPECT_EQ(c->PlayCount(), 1) << "the copy plays once as it becomes active, like any object";
    world.LoadSceneNow("Gone", [](Scene&) {});
}

}  // namespace
}  // namespace engine
