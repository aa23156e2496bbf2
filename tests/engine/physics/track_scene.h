#pragma once

// The test and benchmark scene: a straight track of static tiles toward +z, trigger boxes above
// it standing in for coins and hoops, and runners that bounce in place on it. Tests and the
// benchmark build it through these functions so that what is measured is what is tested.

#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics::scenes {

inline constexpr std::uint64_t kRunnerIdBase = 1'000'000;
inline constexpr std::uint32_t kTrackLayer = 0;
inline constexpr std::uint32_t kPickupLayer = 1;
inline constexpr std::uint32_t kRunnerLayer = 2;
/// Force of one bounce of a 1 kg runner: about 1.6 units of height with a 0.02 s step.
inline constexpr float kBounceForce = 280.0f;

struct TrackScene {
    /// Tiles first, then triggers, then runners.
    std::vector<BodyDesc> bodies;
};

/// `tiles` static boxes 2 units long, `triggers` trigger boxes above them, and `runners`
/// capsules in rows of five standing on the track at staggered heights.
inline TrackScene MakeTrackScene(int runners, int tiles = 300, int triggers = 120) {
    TrackScene scene;
    scene.bodies.reserve(static_cast<std::size_t>(tiles + triggers + runners));
    for (int i = 0; i < tiles; ++i) {
        BodyDesc tile;
        tile.type = BodyType::Static;
        tile.shapes = {ShapeDesc::Box({3.0f, 0.25f, 1.0f})};
        tile.position = {0.0f, -0.25f, 2.0f * static_cast<float>(i) + 1.0f};
        tile.layer = kTrackLayer;
        tile.userId = static_cast<std::uint64_t>(i + 1);
        scene.bodies.push_back(tile);
    }
    const float trackLength = 2.0f * static_cast<float>(tiles);
    for (int i = 0; i < triggers; ++i) {
        BodyDesc pickup;
        pickup.type = BodyType::Static;
        pickup.isTrigger = true;
        pickup.shapes = {ShapeDesc::Box({0.5f, 0.5f, 0.05f})};
        pickup.position = {
            1.5f * static_cast<float>(i % 3 - 1), 2.5f,
            trackLength * (static_cast<float>(i) + 0.5f) / static_cast<float>(triggers)};
        pickup.layer = kPickupLayer;
        pickup.userId = static_cast<std::uint64_t>(10'000 + i);
        scene.bodies.push_back(pickup);
    }
    for (int i = 0; i < runners; ++i) {
        BodyDesc runner;
        runner.type = BodyType::Dynamic;
        runner.mass = 1.0f;
        runner.shapes = {ShapeDesc::Capsule(0.3f, 1.4f)};
        runner.position = {1.2f * static_cast<float>(i % 5 - 2), 1.0f + 0.25f * (i % 7),
                           1.0f + 1.2f * static_cast<float>(i / 5)};
        runner.freezeRotation = glm::bvec3(true);
        runner.layer = kRunnerLayer;
        runner.userId = kRunnerIdBase + static_cast<std::uint64_t>(i);
        scene.bodies.push_back(runner);
    }
    return scene;
}

/// Creates every body of the scene; returns the handles in the scene's order.
inline std::vector<BodyHandle> BuildTrackScene(PhysicsWorld& world, const TrackScene& scene) {
    std::vector<BodyHandle> handles;
    handles.reserve(scene.bodies.size());
    for (const BodyDesc& desc : scene.bodies)
        handles.push_back(world.CreateBody(desc));
    return handles;
}

inline bool IsRunner(std::uint64_t userId) {
    return userId >= kRunnerIdBase;
}

/// The runners' locomotion: every collision a runner begins stops it and throws it up again.
/// Returns how many throws were given.
inline int BounceRunners(PhysicsWorld& world, float force = kBounceForce) {
    int throws = 0;
    for (const ContactEvent& event : world.Events()) {
        if (event.kind != ContactKind::CollisionBegin) continue;
        for (auto [body, userId] : {std::pair{event.a, event.userIdA}, {event.b, event.userIdB}}) {
            if (!IsRunner(userId)) continue;
            world.SetVelocity(body, glm::vec3(0.0f));
            world.SetAngularVelocity(body, glm::vec3(0.0f));
            world.AddForce(body, {0.0f, force, 0.0f});
            ++throws;
        }
    }
    return throws;
}

}  // namespace engine::physics::scenes
