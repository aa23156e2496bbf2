/*
 * Checks how a world orders the stages of a frame and how many physics steps it takes. A world
 * system and a component append words to one vector owned by the test, so the vector's order is
 * the order of the calls. The later tests count only the "simulate" entries and read the clock.
 */
#include <gmock/gmock.h>

#include "engine/tasks/task.h"
#include "engine/world/world_system.h"
#include "support/scene_fixture.h"

using testing::ElementsAre;

namespace {

struct LogSystem : engine::WorldSystem {
    std::vector<std::string>* log;
    explicit LogSystem(std::vector<std::string>* l) : log(l) {}
    void BeginFrame(engine::World&) override { log->push_back("input"); }
    void PhysicsStep(engine::World&, float) override { log->push_back("simulate"); }
    void Draw(engine::World&) override { log->push_back("draw"); }
};

class Probe : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // Registers the method under the string that OnStart passes to Invoke.
    static void Describe(engine::TypeBuilder<Probe>& t) { t.Method("Later", &Probe::Later); }
    std::vector<std::string>* log = nullptr;

    void OnStart() override {
        log->push_back("start");
        // A zero delay does not run inline: "delayed" is expected after "update", later in the
        // same frame.
        Invoke("Later", 0.0f);
        // Resumes after the first "simulate" of this frame and logs once, though two steps run.
        StartTask(PhysicsTask());
        GetWorld().GetTweens().Value(*this, 0, 1, 0.0f, [this](float) { log->push_back("tween"); });
    }
    void OnPhysicsStep() override { log->push_back("physics-hook"); }
    void OnUpdate() override { log->push_back("update"); }
    void OnDestroy() override { log->push_back("destroy"); }
    void Later() { log->push_back("delayed"); }
    engine::Task FrameTask() {
        co_await engine::NextFrame{};
        log->push_back("task-frame");
    }
    engine::Task PhysicsTask() {
        co_await engine::NextPhysicsStep{};
        log->push_back("task-physics");
    }
};

using FrameOrderTest = testing_support::SceneFixture;

TEST_F(FrameOrderTest, OneFrameRunsEveryStageInTheDocumentedOrder) {
    std::vector<std::string> log;
    LogSystem system(&log);
    world.AddSystem(&system);
    auto& o = Make("O");
    auto& probe = Add<Probe>(o);
    // Must be set before the first frame, because OnStart dereferences it.
    probe.log = &log;
    // Begun between frames: a wait begun during a frame would be for the next one.
    probe.StartTask(probe.FrameTask());
    // Destruction is deferred: the object still goes through the whole frame, and "destroy" comes
    // just before "draw".
    scene().Destroy(o);
    Frames(1, 0.04f);  // two physics steps
    EXPECT_THAT(log, ElementsAre("input", "start", "physics-hook", "simulate", "task-physics",
                                 "physics-hook", "simulate", "update", "delayed", "task-frame",
                                 "tween", "destroy", "draw"));
    // The system is a local that the world reaches by pointer, so it is unregistered before it
    // goes out of scope.
    world.RemoveSystem(&system);
}

TEST_F(FrameOrderTest, AStallIsCappedSoPhysicsDoesNotFlood) {
    std::vector<std::string> log;
    LogSystem system(&log);
    world.AddSystem(&system);
    Frames(1, 5.0f);
    const auto steps = std::count(log.begin(), log.end(), "simulate");
    EXPECT_EQ(steps, 5);  // 0.1 s cap at 0.02 s steps
    world.RemoveSystem(&system);
}

TEST_F(FrameOrderTest, TimeScaleSlowsPhysicsStepsAndFrameTime) {
    world.GetClock().SetTimeScale(0.5f);
    std::vector<std::string> log;
    LogSystem system(&log);
    world.AddSystem(&system);
    // Ten frames of 0.02 s give 0.2 s unscaled and 0.1 s scaled, enough for five 0.02 s steps.
    Frames(10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "simulate"), 5);
    EXPECT_NEAR(world.GetClock().Time(), 0.1, 1e-6);
    EXPECT_NEAR(world.GetClock().UnscaledTime(), 0.2, 1e-6);
    world.RemoveSystem(&system);
}

}  // namespace
