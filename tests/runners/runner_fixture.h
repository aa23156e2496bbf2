#pragma once

// Runners on a track for the runner tests: the game's services with recorded haptics, a game
// manager in a chosen state, a physics world, and builders for floors and runners.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "ball/basketball_collider.h"
#include "camera/follow_player.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/present/animator.h"
#include "level/game_fixture.h"
#include "level/game_manager.h"
#include "runners/collider_hit_reaction.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "runners/players_root.h"
#include "support/states_rig.h"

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
        // Shaped before it goes live: a still collider's shape is read when it is made.
        floor.SetActive(false);
        floor.GetTransform().SetPosition({0, -0.5f, length / 2 - 10});
        Add<engine::BoxCollider>(floor).m_Size = {20, 1, length};
        floor.SetActive(true);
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

    /// The pieces of a whole runner as a level builds one.
    struct Parts {
        engine::GameObject* root = nullptr;
        engine::Rigidbody* body = nullptr;
        game::ColliderHitReaction* hit = nullptr;
        game::PlayersRoot* playersRoot = nullptr;
        engine::Animator* animator = nullptr;
        game::BasketballCollider* ball = nullptr;
    };
    /// A runner with its character model (an animation controller) and its carried ball (a
    /// trigger sphere on a kinematic body above its head). The player's also has a
    /// PlayerController and the "Player" tag.
    Parts WholeRunner(std::string name, glm::vec3 at, bool player) {
        Parts p;
        p.root = &Runner(at, std::move(name));
        if (player) p.root->SetTag("Player");
        p.body = p.root->GetComponent<engine::Rigidbody>();
        p.hit = p.root->GetComponent<game::ColliderHitReaction>();
        engine::GameObject& model = Make("Model", p.root);
        p.animator =
            &testing_support::AddAnimator(model, testing_support::AddRunnerStatesRig(model));
        engine::GameObject& ball = Make("Ball", p.root);
        ball.GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
        auto& shape = Add<engine::SphereCollider>(ball);
        shape.m_Radius = 0.3f;
        shape.m_IsTrigger = true;
        auto& ballBody = Add<engine::Rigidbody>(ball);
        ballBody.m_IsKinematic = true;
        ballBody.m_UseGravity = false;
        p.ball = &Add<game::BasketballCollider>(ball);
        if (player) Add<game::PlayerController>(*p.root);
        p.playersRoot = &Add<game::PlayersRoot>(*p.root);
        return p;
    }

    /// The camera rig with the child a dunk shakes.
    game::FollowPlayer& CameraRig() {
        engine::GameObject& rig = Make("CameraRig");
        rig.GetTransform().SetPosition({0, 5, -8});
        Make("Shaken", &rig);
        return Add<game::FollowPlayer>(rig);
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
