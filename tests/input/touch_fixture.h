#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "level/game_manager.h"
#include "runners/player_controller.h"
#include "support/scene_fixture.h"

namespace input_test {

/// A world whose input is a scripted timeline, with physics, a game manager and a player runner
/// (a weightless-by-gravity capsule, so only the lean moves it). Frames are 1/50 s; a scripted
/// event at t arrives in the frame whose clock first reaches t, so tests time events at half
/// frames (0.105 s lands in frame 6).
class TouchFixture : public testing_support::SceneFixture {
protected:
    TouchFixture() : physics(world) {
        game::GameManager::Instance.Reset();
        world.AddSystem(&input);
        world.SetService(&input);
    }
    ~TouchFixture() override {
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        world.RemoveSystem(&input);
        world.SetService<engine::InputSystem>(nullptr);
        game::GameManager::Instance.Reset();
    }

    void Play(engine::ScriptedInput script) {
        ASSERT_EQ(script.FindConflict(), "");
        input.SetScript(std::move(script));
    }

    /// A manager in `state` whose player is `player`.
    game::GameManager& Manager(game::GameState state, game::PlayerController* player) {
        engine::GameObject& object = Make("GameManager");
        auto& manager = Add<game::GameManager>(object);
        manager.m_GameState = state;
        manager.Player = player;
        return manager;
    }

    /// The player's runner: PlayerController in `state`, a capsule body without gravity.
    game::PlayerController& Runner(game::PlayerController::State state) {
        engine::GameObject& object = Make("Player");
        Add<engine::CapsuleCollider>(object);
        auto& body = Add<engine::Rigidbody>(object);
        body.m_UseGravity = false;
        auto& player = Add<game::PlayerController>(object);
        player.m_State = state;
        return player;
    }

    /// Frame count of the world clock (1 in the first frame).
    long FrameNumber() const { return world.GetClock().FrameCount(); }

    engine::InputSystem input;
    engine::PhysicsSystem physics;
};

}  // namespace input_test
