/*
 * Checks how PoolScript fills its pools when its object becomes active and which copy a request
 * hands out. Tests build templates, give them to the component through the Pool helper, then read
 * the pools back. A request returns a copy that is not active in the scene and leaves activating
 * it to the caller, so tests mark a copy as taken with SetActive(true). When no copy is free, the
 * pool grows by one.
 */
#include "pool/pool_script.h"

#include "support/scene_fixture.h"

namespace {

class PoolTest : public testing_support::SceneFixture {
protected:
    // The child and the 0.5 height offset let tests see that copies keep their children and local
    // placement.
    engine::GameObject& Template(const std::string& name) {
        auto& t = scene().CreateTemplate(name);
        scene().CreateObject("Arrow", &t.GetTransform()).GetTransform().SetLocalPosition({0, 1, 0});
        t.GetTransform().SetLocalPosition({0, 0.5f, 0});
        return t;
    }
    /// A pool component whose pools are set before its object becomes active, as a scene does.
    game::PoolScript& Pool(std::vector<game::SpawnDetails> pools) {
        auto& holder = Make("Pool");
        // Switched off before the component is added, so it does not start with an empty list.
        holder.SetActive(false);
        auto& pool = Add<game::PoolScript>(holder);
        // The list is written through the type's field table as a raw address, so the name and the
        // cast must both match the field's declaration.
        auto* decl = pool.Type().FindField("SpawnDetailsList");
        *static_cast<std::vector<game::SpawnDetails>*>(decl->address(&pool)) = std::move(pools);
        holder.SetActive(true);
        return pool;
    }
    engine::GameObject& Parent() {
        auto& p = Make("Indicators");
        p.GetTransform().SetPosition({0, 0, 50});
        return p;
    }
};

TEST_F(PoolTest, CreationFillsEachPoolWithInactiveCopiesUnderItsParent) {
    auto& parent = Parent();
    auto& pool = Pool({{&Template("HitIndicator"), 3, {}, &parent.GetTransform()}});
    const auto& copies = pool.Pools()[0].PooledObjects;
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& c : copies) {
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_EQ(c->GetTransform().Parent(), &parent.GetTransform());
        // Parent (0, 0, 50) plus the template's local (0, 0.5, 0); keeping the world position
        // instead would leave z at 0.
        EXPECT_EQ(c->GetTransform().Position(), glm::vec3(0, 0.5f, 50));  // local placement kept
        EXPECT_EQ(c->GetTransform().ChildCount(), 1u);
    }
}

TEST_F(PoolTest, EmptyPoolCreatesStoresAndReturnsOneCopy) {
    auto& pool = Pool({{&Template("HitIndicator"), 0, {}, {}}});
    engine::GameObject* got = pool.GetPooledObject("HitIndicator");
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->ActiveSelf());
    EXPECT_EQ(pool.Pools()[0].PooledObjects.size(), 1u);
}

TEST_F(PoolTest, AllInUseGrowsByOneAndAnUnactivatedCopyIsReturnedAgain) {
    auto& pool = Pool({{&Template("HitIndicator"), 3, {}, {}}});
    for (int i = 0; i < 3; ++i)
        pool.GetPooledObject("HitIndicator")->SetActive(true);
    engine::GameObject* fourth = pool.GetPooledObject("HitIndicator");
    EXPECT_EQ(pool.Pools()[0].PooledObjects.size(), 4u);
    EXPECT_EQ(pool.GetPooledObject("HitIndicator"), fourth);  // taken, never activated: still free
    EXPECT_EQ(pool.Pools()[0].PooledObjects.size(), 4u);
}

// The copy's own flag stays on, but switching off its parent makes it inactive in the scene, so it
// is handed out again without growing the pool.
TEST_F(PoolTest, CopyUnderAnInactiveAncestorCountsAsFree) {
    auto& parent = Parent();
    auto& pool = Pool({{&Template("HitIndicator"), 1, {}, &parent.GetTransform()}});
    engine::GameObject* first = pool.GetPooledObject("HitIndicator");
    first->SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(pool.GetPooledObject("HitIndicator"), first);
}

TEST_F(PoolTest, FirstEntryOfANameServesAndMatchingIsExact) {
    auto& pool =
        Pool({{&Template("HitIndicator"), 1, {}, {}}, {&Template("HitIndicator"), 2, {}, {}}});
    engine::GameObject* got = pool.GetPooledObject("HitIndicator");
    EXPECT_EQ(got, pool.Pools()[0].PooledObjects[0].Get());
    got->SetActive(true);
    // With its single copy in use, the first entry grows from 1 to 2 while the second, which still
    // has free copies, stays at 2.
    pool.GetPooledObject("HitIndicator");
    EXPECT_EQ(pool.Pools()[0].PooledObjects.size(), 2u);
    EXPECT_EQ(pool.Pools()[1].PooledObjects.size(), 2u);
    engine::LogCapture capture;
    EXPECT_EQ(pool.GetPooledObject("hitindicator"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "hitindicator"));
}

TEST_F(PoolTest, DesignerPrefilledSceneObjectsAreUsedFirst) {
    auto& existing = Make("Placed");
    existing.SetActive(false);
    auto& pool = Pool({{&Template("HitIndicator"), 1, {&existing}, {}}});
    // The placed object does not count towards the requested one: one placed plus one created
    // makes two.
    EXPECT_EQ(pool.Pools()[0].PooledObjects.size(), 2u);
    EXPECT_EQ(pool.GetPooledObject("HitIndicator"), &existing);
}

TEST_F(PoolTest, MissingTemplateIsAnErrorNotACrash) {
    // Capture starts before the pool is built, because the error is logged while the pool fills.
    engine::LogCapture capture;
    auto& pool = Pool({{{}, 2, {}, {}}});
    EXPECT_TRUE(pool.Pools()[0].PooledObjects.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no template"));
}

}  // namespace
