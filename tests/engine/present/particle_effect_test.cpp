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
    ~ParticleEffects() override { world.SetService<ParticleField>(nullptr); }

    /// An effect laid out inactive, as levels do, under a parent object.
    ParticleEffect& MakeEffect(ParticleKind kind, GameObject* parent = nullptr) {
        GameObject& o = Make("Effect", parent);
        o.SetActive(false);
        auto& e = Add<ParticleEffect>(o);
        e.m_Kind = kind;
        return e;
    }

    ParticleField field;
};

TEST_F(ParticleEffects, EachActivationPlaysOneBurst) {
    ParticleEffect& e = MakeEffect(ParticleKind::Sparkle);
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
    EXPECT_EQ(field.Count(), 36u);
}

TEST_F(ParticleEffects, AParentsActivationPlaysTheEffectsBelowIt) {
    GameObject& coin = Make("Coin");
    coin.SetActive(false);
    ParticleEffect& e = MakeEffect(ParticleKind::Sparkle, &coin);
    e.GetGameObject().SetActive(true);
    EXPECT_EQ(e.PlayCount(), 0) << "its parent is still inactive";
    coin.SetActive(true);
    EXPECT_EQ(e.PlayCount(), 1);
}

TEST_F(ParticleEffects, BurstsStayBehindWhenTheEffectIsHiddenAgain) {
    ParticleEffect& e = MakeEffect(ParticleKind::Confetti);
    e.GetGameObject().SetActive(true);
    const std::size_t emitted = field.Count();
    ASSERT_GT(emitted, 0u);
    e.GetGameObject().SetActive(false);
    field.Update(0.1f);
    EXPECT_EQ(field.Count(), emitted);
}

struct KindCase {
    std::string name;
    ParticleKind kind;
};

class EveryKind : public ParticleEffects, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, BurstsFromTheObjectWithTheDesignersCountAndColours) {
    GameObject& holder = Make("Holder");
    holder.GetTransform().SetPosition({2.0f, 1.0f, 9.0f});
    holder.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    ParticleEffect& e = MakeEffect(GetParam().kind, &holder);

    const render::BurstSettings own = e.Burst();
    EXPECT_GT(own.count, 0);
    EXPECT_FLOAT_EQ(own.origin.x, 2.0f);
    EXPECT_FLOAT_EQ(own.origin.z, 9.0f);
    EXPECT_NEAR(own.direction.x, -1.0f, 1e-5f) << "the burst follows the object's up axis";

    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    e.m_Count = 7;
    e.m_Colors = {red, white};
    e.GetGameObject().SetActive(true);
    ASSERT_EQ(field.Count(), 7u);
    for (const render::Particle& p : field.System().Particles()) {
        const bool known = (p.color.r == 1 && p.color.g == 0) || (p.color.g == 1 && p.color.b == 1);
        EXPECT_TRUE(known) << p.color.r << "," << p.color.g << "," << p.color.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{"Confetti", ParticleKind::Confetti},
                                           KindCase{"Dunk", ParticleKind::Dunk},
                                           KindCase{"Sparkle", ParticleKind::Sparkle},
                                           KindCase{"Dust", ParticleKind::Dust}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(ParticleEffects, WithoutAParticleFieldPlaysAreStillCounted) {
    world.SetService<ParticleField>(nullptr);
    ParticleEffect& e = MakeEffect(ParticleKind::Dunk);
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
    ASSERT_EQ(e->PlayCount(), 1);
    GameObject& copy = world.GetScene().Instantiate(o);
    auto* c = copy.GetComponent<ParticleEffect>();
    EXPECT_EQ(c->m_Count, 5);
    EXPECT_EQ(c->PlayCount(), 1) << "the copy plays once as it becomes active, like any object";
    world.LoadSceneNow("Gone", [](Scene&) {});
}

}  // namespace
}  // namespace engine
