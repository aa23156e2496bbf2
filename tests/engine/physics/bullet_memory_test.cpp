// Where the physics world's memory comes from: blocks given back are handed out again, and a
// hoop's pieces that first become live in the middle of a run (at the blast) reach neither
// operator new nor the system allocator.
#include "engine/physics/bullet_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "physics_scene_fixture.h"
#include "support/allocation_counter.h"

namespace engine::physics::scene_tests {
namespace {

struct BlockCase {
    std::size_t size;
    std::size_t alignment;
    bool pooled;  // a given-back block of this kind comes back for the next request
};

TEST(BulletMemory, BlocksAreAlignedWholeAndAGivenBackPoolBlockIsHandedOutAgain) {
    const BlockCase cases[] = {
        {0, 16, true},
        {1, 16, true},
        {16, 16, true},
        {17, 16, true},
        {256, 16, true},
        {257, 16, true},
        {5000, 16, true},
        {std::size_t{1} << 20, 16, true},
        {(std::size_t{1} << 20) + 1, 16, false},
        {64, 64, false},
        {100, 8, true},
    };
    const bullet_memory::Usage start = bullet_memory::CurrentUsage();
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.alignment);
        void* first = bullet_memory::Allocate(c.size, c.alignment);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % std::max<std::size_t>(c.alignment, 16),
                  0u);
        std::memset(first, 0xab, c.size);  // the whole block is ours to write
        const std::size_t requests = bullet_memory::CurrentUsage().systemRequests;
        bullet_memory::Free(first);
        void* again = bullet_memory::Allocate(c.size, c.alignment);
        if (c.pooled && bullet_memory::Pools()) {
            EXPECT_EQ(again, first);
            EXPECT_EQ(bullet_memory::CurrentUsage().systemRequests, requests);
        } else {
            EXPECT_EQ(bullet_memory::CurrentUsage().systemRequests, requests + 1);
        }
        bullet_memory::Free(again);
    }
    bullet_memory::Free(nullptr);
    EXPECT_EQ(bullet_memory::CurrentUsage().liveBlocks, start.liveBlocks);
}

class PiecesTest : public PhysicsSceneTest {
protected:
    /// A broken hoop: an inactive parent of kinematic boxes with bodies of their own.
    GameObject& BrokenHoop(const std::string& name, float z) {
        GameObject& hoop = Make(name);
        hoop.GetTransform().SetPosition({0, 2, z});
        for (int i = 0; i < 7; ++i) {
            GameObject& piece = Box(name + "-piece", {0.3f * static_cast<float>(i) - 1.0f, 2, z},
                                    {0.25f, 0.25f, 0.25f}, false, &hoop);
            Add<Rigidbody>(piece).m_IsKinematic = true;
        }
        hoop.SetActive(false);
        return hoop;
    }
    /// What the blast does: the pieces go live, turn dynamic and are pushed apart.
    void Blast(GameObject& hoop) {
        hoop.SetActive(true);
        for (Transform* child : hoop.GetTransform().Children()) {
            auto* rb = child->GetGameObject().GetComponent<Rigidbody>();
            rb->SetKinematic(false);
            rb->AddForce((child->Position() - hoop.GetTransform().Position()) * 200.0f);
            rb->AddTorque({50, -50, 0});
        }
    }
};

TEST_F(PiecesTest, PiecesThatFirstGoLiveMidRunAllocateNothingAndLandOnTheFloor) {
    Floor();
    for (int i = 0; i < 4; ++i)
        Ball({static_cast<float>(i) * 2.0f - 3.0f, 1.0f, 5.0f});
    GameObject& first = BrokenHoop("first", 0.0f);
    GameObject& second = BrokenHoop("second", 10.0f);
    Frames(20);
    // The first blast may grow the scene's and the system's lists to their size for the run.
    Blast(first);
    Frames(100);

    const long before = testing_support::g_Allocations.load();
    const bullet_memory::Usage pool = bullet_memory::CurrentUsage();
    Blast(second);
    Frames(100);
    EXPECT_EQ(testing_support::g_Allocations.load() - before, 0);
    // Under the address sanitizer Bullet's blocks all come from the system, on purpose.
    if (bullet_memory::Pools()) {
        EXPECT_EQ(bullet_memory::CurrentUsage().systemRequests, pool.systemRequests);
    }
    // They are real bodies: Bullet made its parts for them (from the pool) and they fell.
    EXPECT_GT(bullet_memory::CurrentUsage().blocks, pool.blocks);
    for (Transform* child : second.GetTransform().Children())
        EXPECT_LT(child->Position().y, 1.0f) << child->GetGameObject().Name();
}

}  // namespace
}  // namespace engine::physics::scene_tests
