/*
 * Plays one scripted level twice in the same process and expects the same motion to the last bit.
 * RunAndHash builds a new World, steps it through 300 frames and folds every runner's and ball's
 * position and rotation into one number after each frame. The test compares just the two numbers,
 * so a mismatch tells that the runs parted but not at which frame.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

// A small level: a track, coins, and three leaning runners that bounce forward with a carried
// ball each, scripted the same way every run.
std::uint64_t RunAndHash() {
    World world;
    PhysicsSystem physics(world);
    world.LoadSceneNow("Level", [](Scene&) {});
    Scene& scene = world.GetScene();
    // Tile i covers z from 2i to 2i + 2, so the twenty join into one track from 0 to 40 with its
    // top at y = 0.
    for (int i = 0; i < 20; ++i) {
        GameObject& tile = scene.CreateObject("Tile");
        tile.GetTransform().SetPosition({0, -0.25f, 2.0f * i + 1});
        tile.AddComponent<BoxCollider>()->m_Size = {6, 0.5f, 2};
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& coin = scene.CreateObject("Coin");
        coin.GetTransform().SetPosition({1.5f * (i % 3 - 1), 1.5f, 4.0f * i + 2});
        auto* box = coin.AddComponent<BoxCollider>();
        box->m_Size = {1, 1, 0.1f};
        box->m_IsTrigger = true;
    }
    std::vector<GameObject*> moving;
    for (int i = 0; i < 3; ++i) {
        GameObject& runner = scene.CreateObject("Runner");
        runner.GetTransform().SetPosition({1.5f * (i - 1), 1.0f + 0.3f * i, 1});
        runner.GetTransform().SetEulerAngles({10.0f + 5.0f * i, 0, 0});
        auto* capsule = runner.AddComponent<CapsuleCollider>();
        capsule->m_Radius = 0.3f;
        capsule->m_Height = 1.4f;
        auto* rb = runner.AddComponent<Rigidbody>();
        rb->m_FreezeRotationY = rb->m_FreezeRotationZ = true;
        rb->m_CollisionDetection = CollisionDetection::Continuous;
        runner.AddComponent<Bouncer>()->force = 250.0f + 20.0f * i;
        GameObject& ball = scene.CreateObject("Ball", &runner.GetTransform());
        ball.GetTransform().SetLocalPosition({0, 0.9f, 0.3f});
        auto* sphere = ball.AddComponent<SphereCollider>();
        sphere->m_Radius = 0.2f;
        sphere->m_IsTrigger = true;
        // Each runner goes in before its ball, so moving[0] is the first runner, which the frame
        // loop leans and the last check reads.
        moving.push_back(&runner);
        moving.push_back(&ball);
    }
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const float* values, int count) {
        for (int i = 0; i < count; ++i) {
            // Hashing the bits rather than the value makes a last-place rounding difference count,
            // and even 0.0 against -0.0. The multiplication after it makes the order of the values
            // matter.
            hash ^= std::bit_cast<std::uint32_t>(values[i]);
            hash *= 1099511628211ull;
        }
    };
    for (int frame = 0; frame < 300; ++frame) {
        // The game leans the first runner a little every frame, as the slide control would.
        Transform& lean = moving[0]->GetTransform();
        // Swings between 0 and 20 degrees. It is set before Frame so that this frame's step
        // already sees it.
        lean.SetEulerAngles({10.0f + 10.0f * std::sin(frame * 0.05f), 0, 0});
        world.Frame(0.02f);
        for (const GameObject* o : moving) {
            const glm::vec3 p = o->GetTransform().Position();
            const glm::quat q = o->GetTransform().Rotation();
            mix(&p.x, 3);
            const float r[4] = {q.w, q.x, q.y, q.z};
            mix(r, 4);
        }
    }
    // Two runs in which nothing moved would hash alike too. The runner starts at z = 1, so passing
    // 3 shows there was motion to compare.
    EXPECT_GT(moving[0]->GetTransform().Position().z, 3.0f) << "the scripted run went somewhere";
    world.LoadSceneNow("Empty", [](Scene&) {});
    return hash;
}

TEST(DeterminismTest, TwoIdenticalRunsGiveTheSamePosesBitForBit) {
    const std::uint64_t first = RunAndHash();
    const std::uint64_t second = RunAndHash();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::physics::scene_tests
