/*
 * Exercises a throw preview that does two separate jobs on each DrawLine call: it samples a curved
 * arc into a line renderer, and it casts a straight ray to place an indicator taken from a pool.
 * The tests call DrawLine directly and read the line, the indicator and the pool straight
 * afterwards, without stepping frames. The fixture shares one wall and one pool between them, so
 * expected positions come from the wall's near face and expected copy counts from the pool's
 * starting size of two.
 */
#include "ball/draw_projectile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/present/line_renderer.h"
#include "level/game_manager.h"
#include "pool/pool_script.h"
#include "support/scene_fixture.h"

namespace {

/// A scene with physics, a manager and a pool of two hit indicators, a wall across the track at
/// z = 5 (its near face at z = 4.5) and a preview whose line already holds its points.
class DrawProjectileTest : public testing_support::SceneFixture {
protected:
    DrawProjectileTest() : physics(world) {
        game::GameManager::Instance.Reset();
        // The pool object stays inactive until its spawn list is written, so that it becomes
        // active with the hit indicator entry already in place.
        engine::GameObject& pool = Make("Pool");
        pool.SetActive(false);
        indicators = &Add<game::PoolScript>(pool);
        // The list is reached by its reflected name. The cast from the raw address is unchecked,
        // so the vector type here must match the field's declared type exactly.
        auto* decl = indicators->Type().FindField("SpawnDetailsList");
        *static_cast<std::vector<game::SpawnDetails>*>(decl->address(indicators)) = {
            {&scene().CreateTemplate("HitIndicator"), 2, {}, {}}};
        pool.SetActive(true);
        Add<game::GameManager>(Make("GameManager"));

        engine::GameObject& wall = Make("Wall");
        wall.GetTransform().SetPosition({0, 0, 5});
        wall.SetLayer(3);
        Add<engine::BoxCollider>(wall).m_Size = {20, 20, 1};

        engine::GameObject& o = Make("Preview");
        line = &Add<engine::LineRenderer>(o);
        preview = &Add<game::DrawProjectile>(o);
        preview->m_Line = line;
        preview->ResetLine();
    }
    // The scene is emptied in the destructor body because the physics member is destroyed right
    // after it; components must go while the system they use still exists. Resetting the static
    // manager instance afterwards keeps one test's manager out of the next.
    ~DrawProjectileTest() override {
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        game::GameManager::Instance.Reset();
    }

    // Index 0 is the hit indicator's pool, as the spawn list has a single entry. The result refers
    // to the pool's own list, so copies added later show up in it.
    const std::vector<engine::Ref<engine::GameObject>>& Copies() const {
        return indicators->Pools()[0].PooledObjects;
    }
    int ActiveCopies() const {
        int n = 0;
        for (const auto& c : Copies())
            n += c->ActiveSelf() ? 1 : 0;
        return n;
    }

    engine::PhysicsSystem physics;
    game::PoolScript* indicators = nullptr;
    engine::LineRenderer* line = nullptr;
    game::DrawProjectile* preview = nullptr;
};

TEST_F(DrawProjectileTest, ResetLineGivesTheLineItsPointsAndHidesTheIndicator) {
    EXPECT_EQ(line->PositionCount(), 10);
    preview->DrawLine({0, 0, 5}, 9.81f, {0, 0, 0});
    ASSERT_TRUE(preview->m_Indicator);
    // Shrinking the line to 3 points shows that ResetLine sets the count again and does not merely
    // keep the 10 it had.
    line->SetPositionCount(3);
    preview->ResetLine();
    EXPECT_EQ(line->PositionCount(), 10);
    EXPECT_FALSE(preview->m_Indicator);
    EXPECT_EQ(ActiveCopies(), 0);
}

struct ArcCase {
    const char* name;
    float gravity;
};

class ArcTest : public DrawProjectileTest, public ::testing::WithParamInterface<ArcCase> {};

// Both cases are checked against the same downward 9.81 arc, so the sign of the gravity passed in
// must not matter.
const ArcCase kArcs[] = {{"DownwardGravity", 9.81f}, {"NegativeGravityBendsDownToo", -9.81f}};

// The step is 2 / 10 = 0.2, so point 9 is at 1.8. Its height is 2 + 18 - 0.5 * 9.81 * 3.24, about
// 4.108, and point 5 at time 1 has height 7.095.
TEST_P(ArcTest, PointsFollowTheThrowAndTheLastStopsOneStepShort) {
    const glm::vec3 start{1, 2, 3}, velocity{2, 10, 4};
    preview->m_Distance = 2.0f;
    preview->m_IndicatorMask = engine::LayerMask{1u << 7};  // nothing to hit
    preview->DrawLine(velocity, GetParam().gravity, start);

    ASSERT_EQ(line->PositionCount(), 10);
    EXPECT_EQ(line->GetPosition(0), start);
    // Ten points over a span of 2: the last is at t = 1.8, not 2.
    const float t = 1.8f;
    const glm::vec3 last = line->GetPosition(9);
    EXPECT_NEAR(last.x, 1 + 2 * t, 1e-4f);
    EXPECT_NEAR(last.y, 2 + 10 * t - 0.5f * 9.81f * t * t, 1e-4f);
    EXPECT_NEAR(last.z, 3 + 4 * t, 1e-4f);
    const glm::vec3 fifth = line->GetPosition(5);  // t = 1
    EXPECT_NEAR(fifth.y, 2 + 10 - 0.5f * 9.81f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcTest, ::testing::ValuesIn(kArcs),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The ray does not depend on the sampled points: with none to write, the indicator still lands on
// the wall's near face.
TEST_F(DrawProjectileTest, NoSegmentsDrawsNothingButStillCasts) {
    preview->m_LineSegment = 0;
    preview->ResetLine();
    EXPECT_EQ(line->PositionCount(), 0);
    preview->DrawLine({0, 0, 1}, 9.81f, {0, 0, 0});
    ASSERT_TRUE(preview->m_Indicator);
    EXPECT_NEAR(preview->m_Indicator->GetTransform().Position().z, 4.5f, 1e-3f);
}

TEST_F(DrawProjectileTest, SuccessiveHitsMoveOneIndicatorAndAMissHandsItBack) {
    preview->DrawLine({0, 0, 1}, 9.81f, {0, 0, 0});
    engine::GameObject* first = preview->m_Indicator.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_NEAR(first->GetTransform().Position().z, 4.5f, 1e-3f);

    // The ray leaves (1, 2, 0) and gains 0.2 in x per unit of z, so at z = 4.5 it is at x = 1 +
    // 0.9 = 1.9. Height stays 2 because gravity bends the line but not the ray.
    preview->DrawLine({0.2f, 0, 1}, 9.81f, {1, 2, 0});
    EXPECT_EQ(preview->m_Indicator.Get(), first);
    EXPECT_EQ(ActiveCopies(), 1);
    const glm::vec3 moved = first->GetTransform().Position();
    EXPECT_NEAR(moved.x, 1.9f, 1e-3f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-3f);

    preview->DrawLine({0, 0, -1}, 9.81f, {0, 0, 0});  // away from the wall
    EXPECT_FALSE(preview->m_Indicator);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(Copies().size(), 2u);  // handed back, not destroyed
}

// With m_RopeHit set, a miss neither hides nor moves the indicator, hence the exact comparison of
// positions.
TEST_F(DrawProjectileTest, RopeHitKeepsTheIndicatorWhereItWasOnAMiss) {
    preview->m_RopeHit = true;
    preview->DrawLine({0, 0, 1}, 9.81f, {0, 0, 0});
    const glm::vec3 at = preview->m_Indicator->GetTransform().Position();
    preview->DrawLine({0, 0, -1}, 9.81f, {0, 0, 0});
    ASSERT_TRUE(preview->m_Indicator);
    EXPECT_EQ(preview->m_Indicator->GetTransform().Position(), at);
    EXPECT_TRUE(preview->m_Indicator->ActiveSelf());
}

struct RayCase {
    const char* name;
    glm::vec3 velocity;
    float distance;
    engine::LayerMask mask;
    bool hits;
};

// Speed gives the ray its direction but not its length: 0.01 with a distance of 5 reaches the
// face, while 100 with a distance of 4 does not. The last two cases differ in the mask bit alone,
// against a wall on layer 3.
class RayTest : public DrawProjectileTest, public ::testing::WithParamInterface<RayCase> {};

// The wall's face is 4.5 units ahead.
const RayCase kRays[] = {
    {"SlowThrowStillReachesWithALongRay", {0, 0, 0.01f}, 5.0f, engine::LayerMask::All(), true},
    {"FastThrowFallsShortWithAShortRay", {0, 0, 100}, 4.0f, engine::LayerMask::All(), false},
    {"WallOnAnotherLayer", {0, 0, 1}, 10.0f, engine::LayerMask{1u << 2}, false},
    {"WallOnTheMasksLayer", {0, 0, 1}, 10.0f, engine::LayerMask{1u << 3}, true},
};

TEST_P(RayTest, TheRayIsStraightAndAsLongAsTheDistance) {
    preview->m_Distance = GetParam().distance;
    preview->m_IndicatorMask = GetParam().mask;
    preview->DrawLine(GetParam().velocity, 9.81f, {0, 0, 0});
    EXPECT_EQ(static_cast<bool>(preview->m_Indicator), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Rays, RayTest, ::testing::ValuesIn(kRays),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DrawProjectileTest, AllCopiesInUseGrowThePool) {
    // Each copy is activated as soon as it is fetched, so the second call cannot return the first
    // one again. DrawLine then finds both taken and receives a new copy, appended at index 2.
    for (int i = 0; i < 2; ++i)
        indicators->GetPooledObject("HitIndicator")->SetActive(true);
    preview->DrawLine({0, 0, 1}, 9.81f, {0, 0, 0});
    ASSERT_TRUE(preview->m_Indicator);
    EXPECT_EQ(Copies().size(), 3u);
    EXPECT_EQ(preview->m_Indicator.Get(), Copies()[2].Get());
}

}  // namespace
