/*
 * Plays a level scene without a window. The constructor joins the world, recorded services, input,
 * interface and physics; Start then seeds, installs the touch script and loads the scene. Time
 * moves only through Frames, on which Seconds and RunUntil are built, in fixed steps of kFrame.
 * The getters look up the running GameManager afresh on each call, and the hoop counts search the
 * loaded scene by object name, so both follow a scene change.
 */
#include "levels/level_run.h"

#include <cmath>
#include <string_view>

#include "ball/timing_bar_controller.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/present/ui/register_ui_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/engine_components.h"
#include "game/register_game_components.h"
#include "level/game_manager.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "ui/menu_script.h"

namespace levels_test {
namespace {

namespace platform = engine::platform;

const engine::ComponentRegistry& AllComponents() {
    // The app's registration, once per test program: the registry is global and refuses a
    // second entry for a type.
    static const bool registered = [] {
        engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
        engine::RegisterEngineComponents(r);
        engine::RegisterPhysicsComponents(r);
        engine::RegisterPresentComponents(r);
        engine::RegisterUiComponents(r);
        game::RegisterGameComponents(r);
        return true;
    }();
    (void)registered;
    return engine::ComponentRegistry::Global();
}

services::LocalAdOptions AdsThatNeverWait() {
    services::LocalAdOptions o;
    o.presentation = services::AdPresentation::Headless;
    o.initializationSeconds = 0.0;
    return o;
}

}  // namespace

// A request made between frames is stamped with this frame's time and must enter the script before
// Advance, which then delivers it. Clearing the slot keeps one request from repeating every frame;
// a second request before the next feed replaces the first.
void TapFeeder::Feed(double now, const engine::InputSnapshot& /*last*/,
                     engine::InputCollector& collector, glm::vec2 windowPoints) {
    if (m_Pending) {
        m_Script.Tap(now, 0, *m_Pending);
        m_Pending.reset();
    }
    if (m_PendingKey) {
        m_Script.KeyPress(now, *m_PendingKey);
        m_PendingKey.reset();
    }
    m_Script.Advance(now, collector, windowPoints);
}

// Runs inside the constructor's initialiser list, so it may use only members declared above
// m_Services, such as m_Temp and m_Calls.
services::Services::Parts LevelRun::Parts() {
    services::Services::Parts parts = testing_support::RecordingParts(m_Calls, AdsThatNeverWait());
    parts.settings.attributionAppToken = "abcdef123456";
    parts.dataFolder = m_Temp.Path();
    return parts;
}

// The cast is unchecked: it relies on RecordingParts supplying a RecordingHaptics. The services
// keep ownership of it.
LevelRun::LevelRun()
    : m_Scenes(HOOP_SOURCE_DIR, AllComponents()),
      m_Services(m_World, Parts()),
      m_Haptics(static_cast<platform::RecordingHaptics*>(&m_Services->GetHaptics())) {
    // Instance is static and outlasts a LevelRun, so a manager left by an earlier test is dropped
    // before this scene loads.
    game::GameManager::Instance.Reset();

    m_World.SetSceneSource(&m_Scenes);
    // The app's order of frame stages: input, the interface, then physics.
    m_World.AddSystem(&m_Input);
    m_World.SetService(&m_Input);
    m_Ui = std::make_unique<engine::UiEventSystem>(m_World);
    m_Physics = std::make_unique<engine::PhysicsSystem>(m_World);
    m_Input.AddFeeder(&m_Taps);
    m_World.SetScreenSize(kScreen);
    m_Input.SetScreen(kScreen, kScreen);
}

// World and input must agree on the size, or touches and layout would use different screens.
void LevelRun::SetScreen(glm::vec2 pixels) {
    m_World.SetScreenSize(pixels);
    m_Input.SetScreen(pixels, pixels);
}

// Members die in reverse order of declaration, which would leave m_World, and the scene in it,
// alive after m_Services, m_Ui and m_Physics.
LevelRun::~LevelRun() {
    // The scene goes before the systems and services its components talk to.
    m_World.Quit();
}

// The seed is set before loading, so numbers drawn while the scene loads repeat too.
bool LevelRun::Start(const std::string& scene, engine::ScriptedInput script, std::uint64_t seed) {
    m_World.GetRandom().Seed(seed);
    m_Input.SetScript(std::move(script));
    return m_World.LoadSceneNow(scene);
}

// Services run on unscaled time, so slow motion in the race does not slow them.
void LevelRun::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        m_Services->Update(m_World.GetClock().UnscaledTime());
        m_World.Frame(kFrame);
    }
}

// Rounds because kFrame as a float is slightly over 1/60: 0.5 s gives 29.999998, which truncation
// would turn into 29 frames instead of 30.
void LevelRun::Seconds(double seconds) {
    Frames(static_cast<int>(std::llround(seconds / kFrame)));
}

// The condition is tested after each frame, so one frame passes even if it already holds. The
// limit counts frames, 180 for 3 s, whatever the clock's time scale.
bool LevelRun::RunUntil(const std::function<bool()>& done, double seconds) {
    const int limit = static_cast<int>(std::llround(seconds / kFrame));
    for (int i = 0; i < limit; ++i) {
        Frames(1);
        if (done()) return true;
    }
    return false;
}

game::GameManager* LevelRun::Manager() const {
    return game::GameManager::Running();
}

game::PlayerController* LevelRun::Player() const {
    return Manager() ? Manager()->Player.Get() : nullptr;
}

game::OpponentMovement* LevelRun::Opponent() const {
    return Manager() ? Manager()->OpponentMovement.Get() : nullptr;
}

game::MenuScript* LevelRun::Menu() const {
    return Manager() ? Manager()->Menu.Get() : nullptr;
}

game::TimingBarController* LevelRun::PowerBar() const {
    const game::MenuScript* menu = Menu();
    const engine::RectTransform* bar = menu ? menu->m_PowerBar.Get() : nullptr;
    return bar ? bar->GetGameObject().GetComponent<game::TimingBarController>() : nullptr;
}

// NaN makes every less-than or greater-than test false, so a missing runner cannot seem to have
// crossed a line.
glm::vec3 LevelRun::PlayerPosition() const {
    return Player() ? Player()->GetTransform().Position() : glm::vec3(NAN);
}

glm::vec3 LevelRun::OpponentPosition() const {
    return Opponent() ? Opponent()->GetTransform().Position() : glm::vec3(NAN);
}

int LevelRun::ActiveChildren(const std::string& path) {
    const engine::GameObject* parent = m_World.GetScene().FindObject(path);
    if (!parent) return -1;
    int n = 0;
    for (const engine::Transform* child : parent->GetTransform().Children())
        n += child->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
}

namespace {

/// The hoops of `lane` in the scene, each with its intact model.
std::vector<const engine::GameObject*> LaneHoopMeshes(engine::Scene& scene, std::string_view lane) {
    std::vector<const engine::GameObject*> meshes;
    const engine::GameObject* hoops = scene.FindObject("Hoops");
    if (!hoops) return meshes;
    for (const engine::Transform* hoop : hoops->GetTransform().Children()) {
        // The lane is the ending of the hoop's name; an empty lane would match every hoop.
        if (!std::string_view(hoop->GetGameObject().Name()).ends_with(lane)) continue;
        for (const engine::Transform* part : hoop->Children())
            if (part->GetGameObject().Name() == "Mesh") meshes.push_back(&part->GetGameObject());
    }
    return meshes;
}

}  // namespace

int LevelRun::Hoops(std::string_view lane) {
    return static_cast<int>(LaneHoopMeshes(m_World.GetScene(), lane).size());
}

// A broken hoop's mesh is inactive but still listed, so Hoops stays the total while this count
// grows.
int LevelRun::BrokenHoops(std::string_view lane) {
    int n = 0;
    for (const engine::GameObject* mesh : LaneHoopMeshes(m_World.GetScene(), lane))
        n += mesh->ActiveSelf() ? 0 : 1;
    return n;
}

std::vector<std::string> LevelRun::AnalyticsCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : m_Calls)
        if (c.find("initializ") == std::string::npos && c.find("activate") == std::string::npos)
            out.push_back(c);
    return out;
}

int LevelRun::Pulses(engine::platform::HapticKind kind) const {
    int n = 0;
    for (const auto& felt : m_Haptics->Pulses())
        n += felt.kind == kind ? 1 : 0;
    return n;
}

// A zero slide still taps play but adds no drag, giving the upright runner. With 0.45 the finger
// goes from 0.3 to 0.75 of the width.
engine::ScriptedInput PlayAndLean(float slide, double leanAt) {
    engine::ScriptedInput script;
    script.Tap(1.0, 0, kPlayButton);
    if (slide != 0.0f) {
        script.Drag(leanAt, 0, kSlideStart, kSlideStart + glm::vec2(slide, 0.0f), 0.3);
    }
    return script;
}

}  // namespace levels_test
