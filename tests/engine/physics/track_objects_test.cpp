#include "track_objects.h"

#include <gtest/gtest.h>

#include "physics_scene_fixture.h"

namespace engine::physics::scene_tests {
namespace {

// The component layer must not change the physics: the track stepped through scene objects
// and the same bodies stepped in a bare world end with the same runner poses, bit for bit.
TEST_F(PhysicsSceneTest, TrackThroughComponentsMatchesTheBareWorld) {
    const scenes::TrackScene track = scenes::MakeTrackScene(6, 40, 12);
    const std::vector<GameObject*> runners = scenes::BuildTrackObjects(scene(), track);
    EXPECT_EQ(Bodies(), track.bodies.size());

    PhysicsWorld bare;
    const std::vector<BodyHandle> handles = scenes::BuildTrackScene(bare, track);
    int bareThrows = 0;
    for (int step = 0; step < 200; ++step) {
        bare.Step();
        bareThrows += scenes::BounceRunners(bare);
        Frames(1);
    }

    int throws = 0;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        throws += runners[i]->GetComponent<scenes::TrackBouncer>()->throws;
        const BodyHandle h = handles[track.bodies.size() - runners.size() + i];
        EXPECT_EQ(runners[i]->GetTransform().Position(), bare.Position(h)) << "runner " << i;
    }
    EXPECT_EQ(throws, bareThrows);
    EXPECT_GT(throws, 6) << "every runner bounced more than once";
}

}  // namespace
}  // namespace engine::physics::scene_tests
