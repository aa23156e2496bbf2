// What the game manager adds to a level load: its look-ups walk the whole scene, so the cost
// grows with the level's object count. Each pair loads the same level of N filler objects with
// and without the manager (the components it finds sit at the far end of the scene), with no
// services installed so no file is touched; another pair times the look-ups alone, one walk for
// all eight types against a walk per type. A second benchmark times one whole level through
// the manager's flow (load, start menu, race start, win, win screen) in frames of 1/50 s.
#include <benchmark/benchmark.h>

#include <string>

#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "camera/follow_player.h"
#include "core/scene_lookup.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "pool/pool_script.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "sdk/sdk_event_manager.h"
#include "ui/menu_script.h"
#include "ui/progression_bar.h"

namespace {

// Filler laid out as a level is: a few roots with a couple of levels of children each.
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

engine::RectTransform* Element(engine::Scene& s, const char* name, engine::GameObject& parent) {
    return s.CreateObject(name, &parent.GetTransform()).AddComponent<engine::RectTransform>();
}

void BuildLevel(engine::Scene& s, int objects, bool withManager) {
    if (withManager) s.CreateObject("GameManager").AddComponent<game::GameManager>();
    AddFiller(s, objects);
    s.CreateObject("Pool").AddComponent<game::PoolScript>();
    s.CreateObject("Player").AddComponent<game::PlayerController>();
    s.CreateObject("Opponent").AddComponent<game::OpponentMovement>();
    s.CreateObject("Rig").AddComponent<game::FollowPlayer>();
    s.CreateObject("Level").AddComponent<game::LevelManager>();
    s.CreateObject("SDK").AddComponent<game::SDKEventManager>();
    engine::GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto* menu = canvas.AddComponent<game::MenuScript>();
    menu->m_LevelText =
        Element(s, "LevelText", canvas)->GetGameObject().AddComponent<engine::Text>();
    menu->m_PlayButton = Element(s, "Play", canvas);
    engine::RectTransform* frame = Element(s, "CoinFrame", canvas);
    menu->m_CoinText = Element(s, "CoinText", frame->GetGameObject())
                           ->GetGameObject()
                           .AddComponent<engine::Text>();
    menu->m_NextGameButton = Element(s, "Next", canvas);
    menu->m_ProgressionBar = Element(s, "Bar", canvas);
    menu->m_ProgressionBar->GetGameObject().AddComponent<game::ProgressionBar>();
    menu->m_VibrateButton = Element(s, "Vibrate", canvas);
    menu->m_EarnedCoin = Element(s, "Earned", canvas)->GetGameObject().AddComponent<engine::Text>();
}

class QuietLog {
public:
    QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    ~QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }
};

void LevelLoad(benchmark::State& state, bool withManager) {
    QuietLog quiet;
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    for (auto _ : state) {
        world.LoadSceneNow("Level1",
                           [&](engine::Scene& s) { BuildLevel(s, objects, withManager); });
        benchmark::DoNotOptimize(game::GameManager::Running());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LevelLoadWithoutManager(benchmark::State& state) {
    LevelLoad(state, false);
}
void BM_LevelLoadWithManager(benchmark::State& state) {
    LevelLoad(state, true);
}
BENCHMARK(BM_LevelLoadWithoutManager)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelLoadWithManager)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The manager's look-ups alone, in a loaded level of N objects: one walk that fills all eight
// fields against eight walks of one type each.
struct LookUpFields {
    engine::Ref<game::PoolScript> pool;
    engine::Ref<game::PlayerController> player;
    engine::Ref<game::MenuScript> menu;
    engine::Ref<game::LevelManager> level;
    engine::Ref<game::FollowPlayer> cam;
    engine::Ref<game::OpponentMovement> opponent;
    engine::Ref<game::ProgressionBar> bar;
    engine::Ref<game::SDKEventManager> sdk;
};

void BM_LookUpsOneWalk(benchmark::State& state) {
    QuietLog quiet;
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    world.LoadSceneNow("Level1", [&](engine::Scene& s) { BuildLevel(s, objects, false); });
    LookUpFields f;
    for (auto _ : state) {
        game::FindFirstActiveEach(world.GetScene(), f.pool, f.player, f.menu, f.level, f.cam,
                                  f.opponent, f.bar, f.sdk);
        benchmark::DoNotOptimize(f.sdk.Get());
    }
}

template <typename T>
void FindOne(const engine::Scene& scene, engine::Ref<T>& field) {
    if (T* found = game::FindFirstActive<T>(scene)) field = found;
}

void BM_LookUpsEightWalks(benchmark::State& state) {
    QuietLog quiet;
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    world.LoadSceneNow("Level1", [&](engine::Scene& s) { BuildLevel(s, objects, false); });
    LookUpFields f;
    for (auto _ : state) {
        const engine::Scene& scene = world.GetScene();
        FindOne(scene, f.pool);
        FindOne(scene, f.player);
        FindOne(scene, f.menu);
        FindOne(scene, f.level);
        FindOne(scene, f.cam);
        FindOne(scene, f.opponent);
        FindOne(scene, f.bar);
        FindOne(scene, f.sdk);
        benchmark::DoNotOptimize(f.sdk.Get());
    }
}
BENCHMARK(BM_LookUpsOneWalk)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpsEightWalks)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One level from load to the win screen: 0.2 s to the menu, play, the finish, the throw, and
// 0.75 s to the win screen, about 60 frames in all.
void BM_WonLevelThroughTheManager(benchmark::State& state) {
    QuietLog quiet;
    engine::World world;
    for (auto _ : state) {
        world.LoadSceneNow("Level1", [&](engine::Scene& s) { BuildLevel(s, 1000, true); });
        for (int i = 0; i < 12; ++i)
            world.Frame(0.02f);
        game::GameManager::Instance->EnablePlay();
        world.Frame(0.02f);
        game::EndTrigger::OnPlayerWin.Raise({0, 0, 100}, 1.0f);
        game::ThrownBallController::OnEndDunk.Raise(50.0f);
        for (int i = 0; i < 40; ++i)
            world.Frame(0.02f);
        benchmark::DoNotOptimize(game::GameManager::Instance->m_Level);
    }
}
BENCHMARK(BM_WonLevelThroughTheManager)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
