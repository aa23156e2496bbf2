// Costs of the runners. Every collision of a runner runs the bounce, and every frame of the race
// runs the opponent's lean and the runners' bounces; each is set beside the same physical work
// without the game's components, so what is left is what the components themselves cost.

#include <benchmark/benchmark.h>

#include <string>

#include "ball/basketball_collider.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/present/animation_rig.h"
#include "engine/present/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "runners/coin_script.h"
#include "runners/collider_hit_reaction.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "runners/players_root.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPower = 300.0f;

/// The bounce with nothing around it: stop the body and throw it along its up axis.
class BareBounce : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BareBounce";
    void OnCollisionEnter(const engine::Collision&) override {
        auto* body = GetComponent<engine::Rigidbody>();
        body->SetVelocity(glm::vec3(0.0f));
        body->AddForce(GetTransform().Up() * kPower);
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
};

enum class Runners { Bare, HitReaction, Whole };

/// A runner on `scene` with its model (an animation controller) and its carried ball. Bare: the
/// bare bounce and nothing else of the game; HitReaction: the hit reaction alone; Whole: also
/// PlayersRoot and, as the player, a PlayerController or, as the opponent, the lean.
engine::GameObject& BuildRunner(engine::Scene& scene, const char* name, glm::vec3 at, Runners kind,
                                bool player) {
    engine::GameObject& runner = scene.CreateObject(name);
    runner.GetTransform().SetPosition(at);
    if (player) runner.SetTag("Player");
    runner.AddComponent<engine::CapsuleCollider>();
    auto* body = runner.AddComponent<engine::Rigidbody>();
    body->m_FreezeRotationX = body->m_FreezeRotationY = body->m_FreezeRotationZ = true;
    // The model's animator breathes one part, so a frame pays for posing as a race's does.
    engine::GameObject& model = scene.CreateObject("Model", &runner.GetTransform());
    model.SetActive(false);
    auto* rig = model.AddComponent<engine::AnimationRig>();
    rig->m_Parts = {"Torso"};
    engine::RigState idle;
    idle.m_Name = "PlayerIdle";
    idle.m_Waves.resize(1);
    idle.m_Waves[0].m_Name = "breath";
    idle.m_Waves[0].m_Hertz = 0.7f;
    idle.m_Poses.resize(1);
    idle.m_Poses[0].m_Part = "Torso";
    idle.m_Poses[0].m_Move = {"0", "0.012 * breath", "0"};
    idle.m_Poses[0].m_Turn = {"2 * breath", "0", "0"};
    rig->m_States.push_back(idle);
    for (const char* state : {"PlayerIdleNoBall", "PlayerJump", "PlayerThrowIdle", "Cry", "Dance"})
        rig->m_States.emplace_back().m_Name = state;
    scene.CreateObject("Torso", &model.GetTransform());
    model.AddComponent<engine::Animator>()->m_Rig = engine::Ref<engine::AnimationRig>(rig);
    model.SetActive(true);
    engine::GameObject& ball = scene.CreateObject("Ball", &runner.GetTransform());
    ball.GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
    auto* shape = ball.AddComponent<engine::SphereCollider>();
    shape->m_Radius = 0.3f;
    shape->m_IsTrigger = true;
    auto* ballBody = ball.AddComponent<engine::Rigidbody>();
    ballBody->m_IsKinematic = true;
    ballBody->m_UseGravity = false;
    if (kind == Runners::Bare) {
        runner.AddComponent<BareBounce>();
        return runner;
    }
    auto* hit = runner.AddComponent<game::ColliderHitReaction>();
    hit->m_BaseJumpPower = hit->m_PreJumpPower = kPower;
    if (kind == Runners::HitReaction) return runner;

    ball.AddComponent<game::BasketballCollider>();
    if (player) {
        runner.AddComponent<game::PlayerController>();
    } else {
        auto* lean = runner.AddComponent<game::OpponentMovement>();
        lean->m_RotateSpeed = 1.0f;
        lean->m_ForwardJumpMinAngle = 10.0f;
        lean->m_ForwardJumpMaxAngle = 40.0f;
    }
    runner.AddComponent<game::PlayersRoot>();
    return runner;
}

/// The floor, both runners, the manager and 40 coin triggers along the lanes, out of the
/// runners' reach so that all of them stay waiting; the coins are game coins only when `kind`
/// is Whole.
void BuildTrack(engine::Scene& scene, Runners kind) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 1000});
    floor.AddComponent<engine::BoxCollider>()->m_Size = {40, 1, 2400};
    BuildRunner(scene, "Player", {-2, 1.2f, 0}, kind, true);
    BuildRunner(scene, "Opponent", {2, 1.2f, 0}, kind, false);
    auto* manager = scene.CreateObject("GameManager").AddComponent<game::GameManager>();
    manager->m_GameState = game::GameState::Started;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& coin = scene.CreateObject("Coin");
        coin.GetTransform().SetPosition({(i % 2) ? 8.0f : -8.0f, 1.0f, 5.0f * float(i)});
        coin.AddComponent<engine::SphereCollider>()->m_IsTrigger = true;
        if (kind == Runners::Whole) coin.AddComponent<game::CoinScript>()->m_CollectSpeed = 0.4f;
    }
}

// One bounce handler call: range(0) 0 = the bare bounce, 1 = the hit reaction with no one
// listening, 2 = the hit reaction with the player's PlayersRoot and PlayerController answering.
void BM_Bounce(benchmark::State& state) {
    engine::LogCapture quiet;
    const auto kind = static_cast<Runners>(state.range(0));
    engine::World world;
    engine::PhysicsSystem physics(world);
    engine::GameObject* runner = nullptr;
    world.LoadSceneNow("Bounce", [&](engine::Scene& scene) {
        runner = &BuildRunner(scene, "Player", {0, 5, 0}, kind, true);
        scene.CreateObject("GameManager").AddComponent<game::GameManager>()->m_GameState =
            game::GameState::Started;
    });
    world.Frame(kFrame);
    const engine::ContactPoint point{runner->GetTransform().Position() - glm::vec3(0, 1, 0)};
    engine::Collision collision;
    collision.contacts = std::span(&point, 1);
    engine::Component* handler =
        kind == Runners::Bare ? static_cast<engine::Component*>(runner->GetComponent<BareBounce>())
                              : runner->GetComponent<game::ColliderHitReaction>();
    for (auto _ : state)
        handler->OnCollisionEnter(collision);
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    game::GameManager::Instance.Reset();
}
BENCHMARK(BM_Bounce)->Arg(0)->Arg(1)->Arg(2);

// A race frame at 60 frames a second with both runners bouncing down the track, the same bodies,
// models and coin triggers either way: range(0) 0 = bare bounces, 2 = the whole runners (hit
// reactions, PlayersRoot, the player, the opponent's lean) and game coins.
void BM_RaceFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    const auto kind = static_cast<Runners>(state.range(0));
    engine::World world;
    engine::PhysicsSystem physics(world);
    world.LoadSceneNow("Race", [&](engine::Scene& scene) { BuildTrack(scene, kind); });
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrame);
    for (auto _ : state)
        world.Frame(kFrame);
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    game::GameManager::Instance.Reset();
}
// A fixed count of frames (50 s of racing) keeps both runners on the track.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(2)->Iterations(3000)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
