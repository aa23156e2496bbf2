#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/basketball_collider.h"
#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/scene_fixture.h"

namespace ball_test {

/// The parts of one hoop, for the tests to look at.
struct Hoop {
    game::BasketballHoop* hoop = nullptr;
    engine::GameObject* mesh = nullptr;
    engine::GameObject* broken = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* effect = nullptr;
    engine::GameObject* centre = nullptr;
    game::BasketballDunked* fallingBall = nullptr;
};

/// A world with physics and builders for carried balls and track hoops. Frames are one physics
/// step (0.02 s) each.
class HoopFixture : public testing_support::SceneFixture {
protected:
    static constexpr float kStep = 0.02f;
    /// The layer the broken hoop's pieces are on, and the one other pieces use.
    static constexpr int kPieceLayer = 8;
    static constexpr int kOtherLayer = 9;

    HoopFixture() : physics(world) {}

    /// A static floor whose top face is the plane y = 0.
    engine::GameObject& Floor() {
        engine::GameObject& floor = Make("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        Add<engine::BoxCollider>(floor).m_Size = {40, 1, 40};
        return floor;
    }

    /// A carried ball as a level sets it up: a trigger sphere on a kinematic body without gravity.
    game::BasketballCollider& CarriedBall(std::string name, glm::vec3 at,
                                          engine::GameObject* runner = nullptr) {
        engine::GameObject& ball = Make(std::move(name), runner);
        ball.GetTransform().SetPosition(at);
        auto& shape = Add<engine::SphereCollider>(ball);
        shape.m_Radius = 0.5f;
        shape.m_IsTrigger = true;
        auto& body = Add<engine::Rigidbody>(ball);
        body.m_IsKinematic = true;
        body.m_UseGravity = false;
        body.m_Mass = 0.6f;
        return Add<game::BasketballCollider>(ball);
    }

    /// A hoop across the track at `at`: a thin "Hoop"-tagged box the balls pass through, the
    /// intact model, an empty broken model for pieces, the wall, the effect, the blast centre
    /// one unit above the hoop and the falling ball.
    Hoop MakeHoop(glm::vec3 at, std::string name = "Hoop") {
        Hoop h;
        engine::GameObject& root = Make(std::move(name));
        root.SetTag("Hoop");
        root.GetTransform().SetPosition(at);
        Add<engine::BoxCollider>(root).m_Size = {3.0f, 2.0f, 0.2f};

        h.mesh = &Make("Mesh", &root);
        h.broken = &Make("Broken", &root);
        h.broken->SetActive(false);
        h.wall = &Make("Wall", &root);
        h.wall->GetTransform().SetPosition(at + glm::vec3(0, 3, 0));
        Add<engine::BoxCollider>(*h.wall).m_Size = {3.0f, 1.0f, 0.2f};
        h.effect = &Make("Effect", &root);
        h.effect->SetActive(false);
        h.centre = &Make("DunkCentre", &root);
        h.centre->GetTransform().SetPosition(at + glm::vec3(0, 1, 0));

        engine::GameObject& falling = Make("FallingBall", &root);
        falling.SetActive(false);
        falling.GetTransform().SetPosition(at + glm::vec3(0, 1, 0));
        Add<engine::SphereCollider>(falling).m_Radius = 0.25f;
        Add<engine::Rigidbody>(falling).m_Mass = 0.5f;
        h.fallingBall = &Add<game::BasketballDunked>(falling);
        h.fallingBall->m_InitialForce = 200.0f;
        h.fallingBall->m_JumpPower = 100.0f;

        h.hoop = &Add<game::BasketballHoop>(root);
        h.hoop->m_Basketball = h.fallingBall;
        h.hoop->m_HoopMesh = h.mesh;
        h.hoop->m_DemolishedHoop = h.broken;
        h.hoop->m_InvisWall = h.wall;
        h.hoop->m_DunkParticle = h.effect;
        h.hoop->m_DunkPosition = &h.centre->GetTransform();
        h.hoop->m_HoopLayer = {1u << kPieceLayer};
        h.hoop->m_ForceRadius = 3.0f;
        return h;
    }

    /// A piece of a broken model: a small kinematic sphere without gravity, so its velocity after
    /// the blast is the blast's alone.
    engine::Rigidbody& Piece(engine::GameObject& parent, std::string name, glm::vec3 at,
                             float mass = 1.0f, int layer = kPieceLayer) {
        engine::GameObject& piece = Make(std::move(name), &parent);
        piece.SetLayer(layer);
        piece.GetTransform().SetPosition(at);
        Add<engine::SphereCollider>(piece).m_Radius = 0.1f;
        auto& body = Add<engine::Rigidbody>(piece);
        body.m_IsKinematic = true;
        body.m_UseGravity = false;
        body.m_Mass = mass;
        body.m_AngularDrag = 0.0f;
        return body;
    }

    /// Moves carried balls by `step` per frame for `frames` frames.
    void Carry(const std::vector<game::BasketballCollider*>& balls, glm::vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            for (auto* b : balls)
                b->GetTransform().SetPosition(b->GetTransform().Position() + step);
            Frames(1);
        }
    }

    engine::PhysicsSystem physics;
};

}  // namespace ball_test
