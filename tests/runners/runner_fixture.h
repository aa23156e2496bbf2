#pragma once

// Runners on a track for the runner tests: the game's services with recorded haptics, a game
// manager in a chosen state, a physics world, and builders for floors and runners.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "core/game_fixture.h"
#include "core/game_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "runners/collider_hit_reaction.h"

namespace runners_test {

using engine::platform::HapticKind;
using game::GameState;

class RunnerFixture : public core_test::GameFixture {
protected:
    RunnerFixture() : physics(world) {}

    /// The scene's manager; runners and coins reach it through its instance slot.
    game::GameManager& MakeManager(GameState state = GameState::PreStart) {
        auto& manager = Add<game::GameManager>(Make("GameManager"));
        manager.m_GameState = state;
        return manager;
    }

    /// A static floor whose top face is the plane y = 0.
    engine::GameObject& Floor(float length = 200.0f) {
        engine::GameObject& floor = Make("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, length / 2 - 10});
        Add<engine::BoxCollider>(floor).m_Size = {20, 1, length};
        return floor;
    }

    /// A runner: a capsule two units tall around its origin on a dynamic body, with the hit
    /// reaction that makes it bounce.
    engine::GameObject& Runner(glm::vec3 position, std::string name = "Runner", float mass = 1.0f) {
        engine::GameObject& runner = Make(std::move(name));
        runner.GetTransform().SetPosition(position);
        auto& capsule = Add<engine::CapsuleCollider>(runner);
        capsule.m_Radius = 0.5f;
        capsule.m_Height = 2.0f;
        Add<engine::Rigidbody>(runner).m_Mass = mass;
        Add<game::ColliderHitReaction>(runner);
        return runner;
    }

    int Pulses(HapticKind kind) const {
        int n = 0;
        for (const auto& felt : feltHaptics->Pulses())
            n += felt.kind == kind ? 1 : 0;
        return n;
    }

    engine::PhysicsSystem physics;
};

/// Components compared within float error of a few physics steps.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace runners_test
