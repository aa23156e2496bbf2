// Costs of the race's touch, ball and camera parts. The lean runs every frame of the race and
// the blast in the frame of a dunk, so each is set beside the same work without the game's
// component around it: what a frame pays for the component itself.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "camera/follow_player.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "input/rotate_controller.h"
#include "input/slide_controller.h"
#include "level/game_manager.h"
#include "runners/player_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// One finger that went down and then sweeps left and right, one motion event per frame.
class SweepingFinger : public engine::InputFeeder {
public:
    void Feed(double now, const engine::InputSnapshot&, engine::InputCollector& collector,
              glm::vec2) override {
        SDL_Event e{};
        e.type = m_Down ? SDL_FINGERMOTION : SDL_FINGERDOWN;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = 1;
        e.tfinger.x = 0.5f + 0.4f * float(std::sin(now));
        e.tfinger.y = 0.5f;
        e.tfinger.pressure = 1.0f;
        collector.HandleEvent(e);
        m_Down = true;
    }

private:
    bool m_Down = false;
};

void BuildFloor(engine::Scene& scene) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->m_Size = {40, 1, 400};
}

// A race frame: a runner resting on the floor, the game manager, the finger sweeping. With
// range(0) = 1 the slide detector, the lean and the camera rig take part; with 0 the same frame
// runs without them.
void BM_RaceFrameWithLeanAndRig(benchmark::State& state) {
    const bool withParts = state.range(0) != 0;
    engine::LogCapture quiet;
    engine::World world;
    engine::InputSystem input;
    SweepingFinger finger;
    input.AddFeeder(&finger);
    world.AddSystem(&input);
    world.SetService(&input);
    {
        engine::PhysicsSystem physics(world);
        world.LoadSceneNow("Race", [&](engine::Scene& scene) {
            BuildFloor(scene);
            engine::GameObject& runner = scene.CreateObject("Player");
            runner.GetTransform().SetPosition({0, 1.0f, 0});
            runner.AddComponent<engine::CapsuleCollider>();
            runner.AddComponent<engine::Rigidbody>()->m_UseGravity = false;
            auto* player = runner.AddComponent<game::PlayerController>();
            player->m_State = game::PlayerController::State::Running;
            auto* manager = scene.CreateObject("GameManager").AddComponent<game::GameManager>();
            manager->m_GameState = game::GameState::Started;
            manager->Player = player;
            if (withParts) {
                runner.AddComponent<game::RotateController>();
                scene.CreateObject("Slide").AddComponent<game::SlideController>();
                engine::GameObject& rig = scene.CreateObject("Rig");
                rig.GetTransform().SetPosition({0, 5, -10});
                rig.AddComponent<game::FollowPlayer>()->m_FollowZAxis = true;
            }
        });
        long slides = 0;
        game::SlideController::OnSlide.Add(&slides, [&slides](glm::vec2) { ++slides; });
        for (int i = 0; i < 10; ++i)
            world.Frame(kFrame);
        slides = 0;
        for (auto _ : state)
            world.Frame(kFrame);
        game::SlideController::OnSlide.Remove(&slides);
        // Shows that the finger leans the runner in every measured frame.
        state.counters["slides/frame"] = double(slides) / double(state.iterations());
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
    }
    world.RemoveSystem(&input);
    game::GameManager::Instance.Reset();
}
BENCHMARK(BM_RaceFrameWithLeanAndRig)->Arg(0)->Arg(1);

/// A hoop whose broken model holds `pieces` small bodies around the blast centre.
game::BasketballHoop& BuildHoop(engine::Scene& scene, int pieces) {
    constexpr int kPieceLayer = 8;
    engine::GameObject& root = scene.CreateObject("Hoop");
    root.SetTag("Hoop");
    root.GetTransform().SetPosition({0, 1, 5});
    root.AddComponent<engine::BoxCollider>()->m_Size = {3, 2, 0.2f};
    auto* hoop = root.AddComponent<game::BasketballHoop>();
    auto child = [&](const char* name) -> engine::GameObject& {
        return scene.CreateObject(name, &root.GetTransform());
    };
    hoop->m_HoopMesh = &child("Mesh");
    hoop->m_InvisWall = &child("Wall");
    hoop->m_DunkParticle = &child("Effect");
    engine::GameObject& centre = child("Centre");
    centre.GetTransform().SetPosition({0, 2, 5});
    hoop->m_DunkPosition = &centre.GetTransform();
    engine::GameObject& broken = child("Broken");
    for (int i = 0; i < pieces; ++i) {
        engine::GameObject& piece = scene.CreateObject("Piece", &broken.GetTransform());
        piece.SetLayer(kPieceLayer);
        const float a = 6.2831853f * float(i) / float(pieces);
        piece.GetTransform().SetPosition({std::cos(a), 2.0f + 0.5f * std::sin(a), 5.0f});
        piece.AddComponent<engine::BoxCollider>()->m_Size = glm::vec3(0.2f);
        auto* body = piece.AddComponent<engine::Rigidbody>();
        body->m_IsKinematic = true;
    }
    engine::GameObject& ball = child("FallingBall");
    ball.AddComponent<engine::SphereCollider>()->m_Radius = 0.25f;
    ball.AddComponent<engine::Rigidbody>()->m_UseGravity = false;
    hoop->m_Basketball = ball.AddComponent<game::BasketballDunked>();
    hoop->m_HoopLayer = {1u << kPieceLayer};
    hoop->m_ForceRadius = 3.0f;
    return *hoop;
}

// The hoop's dunk once it is broken (everything it switches is already switched, so what is
// left is the blast: the sphere query, the pushes and the spins).
void BM_HoopDunkBlast(benchmark::State& state) {
    engine::World world;
    engine::PhysicsSystem physics(world);
    game::BasketballHoop* hoop = nullptr;
    world.LoadSceneNow("Hoop", [&](engine::Scene& s) {
        BuildFloor(s);
        hoop = &BuildHoop(s, int(state.range(0)));
    });
    world.Frame(kFrame);
    hoop->Dunk({});
    for (auto _ : state)
        hoop->Dunk({});
    state.counters["pieces"] = double(state.range(0));
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
}
BENCHMARK(BM_HoopDunkBlast)->Arg(8)->Arg(32);

// The same blast written straight against the physics query, for comparison.
void BM_BareBlast(benchmark::State& state) {
    engine::World world;
    engine::PhysicsSystem physics(world);
    game::BasketballHoop* hoop = nullptr;
    world.LoadSceneNow("Hoop", [&](engine::Scene& s) {
        BuildFloor(s);
        hoop = &BuildHoop(s, int(state.range(0)));
    });
    world.Frame(kFrame);
    hoop->Dunk({});
    const glm::vec3 centre = hoop->m_DunkPosition->Position();
    engine::Random& random = world.GetRandom();
    for (auto _ : state) {
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(world, centre, 3.0f, hoop->m_HoopLayer)) {
            auto* body = c->GetGameObject().GetComponent<engine::Rigidbody>();
            if (!body) continue;
            body->SetKinematic(false);
            body->AddForce((c->GetTransform().Position() - centre) * 500.0f);
            const float r1 = random.Range(-1.0f, 1.0f);
            const float r2 = random.Range(-1.0f, 1.0f);
            body->AddTorque({r1 * 500.0f, r2 * 500.0f, 0.0f});
        }
    }
    state.counters["pieces"] = double(state.range(0));
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
}
BENCHMARK(BM_BareBlast)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
