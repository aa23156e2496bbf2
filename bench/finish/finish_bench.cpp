// What the end of a race costs per frame. The finish check and the progression bar run every
// frame of the race: each pair runs race frames of a level of N filler objects with and without
// them, to show that they read the runners through the manager and never search the scene (the
// difference stays flat as N grows). The power bar's sweep is a stepped task that resizes a
// rectangle each frame: timed against the same idle end screen. The throw's flight steps once
// per physics step: a whole flight of 100 steps, tap to arrival, against as many idle steps.
#include <benchmark/benchmark.h>

#include <string>

#include "ball/end_hoop.h"
#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "camera/follow_player.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "ui/menu_script.h"
#include "ui/progression_bar.h"

namespace {

constexpr float kFrame = 0.02f;

class QuietLog {
public:
    QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    ~QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }
};

void AddFiller(engine::Scene& s, int objects) {
    engine::GameObject* root = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 50 == 0) {
            root = &s.CreateObject("Section" + std::to_string(i / 50));
            continue;
        }
        engine::GameObject& o = s.CreateObject("Piece", &root->GetTransform());
        if (i % 5 == 0) s.CreateObject("Detail", &o.GetTransform());
    }
}

engine::RectTransform& Element(engine::Scene& s, const char* name, engine::GameObject& parent) {
    return *s.CreateObject(name, &parent.GetTransform()).AddComponent<engine::RectTransform>();
}

/// The race part of a level: manager, runners, rig and a menu; with `withEnd` also the finish
/// line far ahead and a progression bar with its fill and labels.
void BuildRace(engine::Scene& s, int objects, bool withEnd) {
    s.CreateObject("GameManager").AddComponent<game::GameManager>();
    AddFiller(s, objects);
    s.CreateObject("Player").AddComponent<game::PlayerController>();
    s.CreateObject("Opponent").AddComponent<game::OpponentMovement>();
    s.CreateObject("Rig").AddComponent<game::FollowPlayer>();
    engine::GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto* menu = canvas.AddComponent<game::MenuScript>();
    engine::RectTransform& bar = Element(s, "ProgressBar", canvas);
    bar.GetGameObject().SetActive(false);
    menu->m_ProgressionBar = &bar;
    if (!withEnd) return;
    engine::GameObject& finish = s.CreateObject("Finish");
    finish.GetTransform().SetPosition({0.0f, 0.0f, 1.0e6f});
    finish.AddComponent<game::EndTrigger>();
    auto* progression = bar.GetGameObject().AddComponent<game::ProgressionBar>();
    progression->m_FullBar = &Element(s, "Fill", bar.GetGameObject());
    progression->m_CurrentLevel =
        Element(s, "Current", bar.GetGameObject()).GetGameObject().AddComponent<engine::Text>();
    progression->m_TargetLevel =
        Element(s, "Target", bar.GetGameObject()).GetGameObject().AddComponent<engine::Text>();
}

void RaceFrames(benchmark::State& state, bool withEnd) {
    QuietLog quiet;
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    world.LoadSceneNow("Race", [&](engine::Scene& s) { BuildRace(s, objects, withEnd); });
    game::GameManager& manager = *game::GameManager::Running();
    manager.EnablePlay();
    engine::Transform& player = manager.Player->GetTransform();
    for (int i = 0; i < 20; ++i)
        world.Frame(kFrame);
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.01f;  // the runner moves on, so the bar's fill changes every frame
        player.SetPosition({0.0f, 1.0f, z});
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
    game::GameManager::Instance.Reset();
}

void BM_RaceFrameWithoutFinish(benchmark::State& state) {
    RaceFrames(state, false);
}
void BM_RaceFrameWithFinishAndBar(benchmark::State& state) {
    RaceFrames(state, true);
}
BENCHMARK(BM_RaceFrameWithoutFinish)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrameWithFinishAndBar)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// A level at its end screen with a power bar on the menu; `sweeping` starts its sweep.
void PowerBarFrames(benchmark::State& state, bool sweeping) {
    QuietLog quiet;
    engine::World world;
    game::TimingBarController* timing = nullptr;
    world.LoadSceneNow("End", [&](engine::Scene& s) {
        BuildRace(s, 300, false);
        engine::GameObject& canvas = *s.FindObject("Canvas");
        engine::RectTransform& powerBar = Element(s, "PowerBar", canvas);
        engine::RectTransform& mask = Element(s, "Mask", powerBar.GetGameObject());
        mask.m_SizeDelta = {80.0f, 400.0f};
        timing = powerBar.GetGameObject().AddComponent<game::TimingBarController>();
        timing->m_BarMask = &mask;
        canvas.GetComponent<game::MenuScript>()->m_PowerBar = &powerBar;
    });
    game::GameManager::Instance->m_GameState = game::GameState::Endgame;
    world.Frame(kFrame);
    if (sweeping) timing->InitiateTiming();
    for (auto _ : state)
        world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
    game::GameManager::Instance.Reset();
}

void BM_EndScreenFrameIdle(benchmark::State& state) {
    PowerBarFrames(state, false);
}
void BM_EndScreenFramePowerBarSweeping(benchmark::State& state) {
    PowerBarFrames(state, true);
}
BENCHMARK(BM_EndScreenFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndScreenFramePowerBarSweeping)->Unit(benchmark::kMicrosecond);

/// A held ball with nine bonus hoops 10 units ahead: at 5 units/s the flight is 2 s, or 100
/// physics steps of 0.02 s. With `fly` each iteration throws it and steps until it arrives.
void ThrowSteps(benchmark::State& state, bool fly) {
    // A few steps beyond the flight, for the step in which it ends.
    constexpr int kSteps = 105;
    QuietLog quiet;
    engine::World world;
    engine::Event<float>& coins = game::ThrownBallController::OnEndDunk;
    int arrivals = 0;
    coins.Add(&arrivals, [&](float) { ++arrivals; });
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow("Throw", [](engine::Scene& s) {
            BuildRace(s, 300, false);
            engine::GameObject& hand = *s.FindObject("Player");
            engine::GameObject& ball = s.CreateObject("Ball", &hand.GetTransform());
            ball.GetTransform().SetPosition({0.0f, 3.0f, 60.0f});
            auto* thrown = ball.AddComponent<game::ThrownBallController>();
            thrown->m_Gravity = 10.0f;
            for (int i = 0; i < 9; ++i) {
                engine::GameObject& o = s.CreateObject("Bonus" + std::to_string(i));
                auto* hoop = o.AddComponent<game::EndHoop>();
                engine::GameObject& aim = s.CreateObject("Aim", &o.GetTransform());
                aim.GetTransform().SetPosition({0.0f, 1.0f, 70.0f});
                hoop->m_HoopPos = &aim.GetTransform();
                thrown->m_EndHoops.emplace_back(hoop);
            }
            for (int i = 0; i < 2; ++i)
                thrown->m_Tails.emplace_back(&s.CreateObject("Tail", &ball.GetTransform()));
        });
        world.Frame(kFrame);
        state.ResumeTiming();
        if (fly) game::TimingBarController::OnBarSet.Raise(0.75f);
        for (int i = 0; i < kSteps; ++i)
            world.Frame(kFrame);
    }
    coins.Remove(&arrivals);
    if (fly && arrivals != static_cast<int>(state.iterations()))
        state.SkipWithError("a throw did not arrive within its steps");
    state.SetItemsProcessed(state.iterations() * kSteps);
    game::GameManager::Instance.Reset();
}

void BM_StepsIdle(benchmark::State& state) {
    ThrowSteps(state, false);
}
void BM_StepsOfAFlight(benchmark::State& state) {
    ThrowSteps(state, true);
}
BENCHMARK(BM_StepsIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepsOfAFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
