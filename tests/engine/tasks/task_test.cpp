/*
 * Starts coroutine tasks on components, advances the world a known number of frames, and compares
 * what the tasks logged with the expected order. Stepper writes strings to a log owned by the
 * fixture, while StageStarter records the frame number of each step. Together they pin down when a
 * first step runs, when each kind of wait resumes, and what ends a task early.
 */
#include "engine/tasks/task.h"

#include <gmock/gmock.h>

#include "support/scene_fixture.h"

using testing::ElementsAre;

namespace {

class Stepper : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Stepper";
    std::vector<std::string>* log = nullptr;

    // Logs before each wait, so n steps give n + 1 entries spread over n frames. With "a" and 2
    // steps, a0 appears at the start, a1 after one frame and adone after two.
    engine::Task Count(std::string name, int steps) {
        for (int i = 0; i < steps; ++i) {
            log->push_back(name + std::to_string(i));
            co_await engine::NextFrame{};
        }
        log->push_back(name + "done");
    }
    engine::Task Chain() {
        log->push_back("chain");
        // The inner task runs up to its first wait inside this call, so inner0 is logged before
        // this task reaches its own wait.
        StartTask(Count("inner", 1));
        co_await engine::NextFrame{};
        log->push_back("chain-after");
    }
    engine::Task Physics() {
        for (;;) {
            // The wait comes first, so starting the task logs nothing and the number of entries
            // equals the number of physics steps.
            co_await engine::NextPhysicsStep{};
            log->push_back("physics");
        }
    }
    engine::Task Sleep(float s) {
        co_await engine::WaitSeconds{s};
        log->push_back("woke");
    }
    engine::Task StopSelf() {
        log->push_back("stopping");
        // Stopping takes in the running task itself. Its body still continues to the next wait,
        // but is not resumed from there, so the last entry stays out of the log.
        StopAllTasks();
        co_await engine::NextFrame{};
        log->push_back("never");
    }
};

// Starts a task that steps once a frame from one stage of a frame, and logs the frame of each
// step.
class StageStarter : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StageStarter";
    static void Describe(engine::TypeBuilder<StageStarter>& t) {
        t.Method("Begin", &StageStarter::Begin);
    }
    enum class Stage { PhysicsHook, UpdateHook, DelayedCall };
    Stage stage = Stage::UpdateHook;
    int frame = 0;
    std::vector<int> steps;

    void OnStart() override {
        // A zero delay hands Begin to the scheduler, so the task starts from the delayed-call
        // stage of the frame and not from this hook.
        if (stage == Stage::DelayedCall) Invoke("Begin", 0.0f);
    }
    void OnPhysicsStep() override {
        // The hook runs again in later steps, so the flag keeps it from starting a second task.
        if (stage == Stage::PhysicsHook && !begun) Begin();
    }
    void OnUpdate() override {
        if (stage == Stage::UpdateHook && !begun) Begin();
    }
    void Begin() {
        begun = true;
        StartTask(Steps());
    }
    engine::Task Steps() {
        for (int i = 0; i < 3; ++i) {
            // The test sets the frame number before it runs each frame, so a step that resumed too
            // early would record the same number twice.
            steps.push_back(frame);
            co_await engine::NextFrame{};
        }
    }

private:
    bool begun = false;
};

class TaskStageTest : public testing_support::SceneFixture,
                      public testing::WithParamInterface<StageStarter::Stage> {};

TEST_P(TaskStageTest, AWaitBegunDuringAFrameIsForTheNextFrame) {
    auto& s = Add<StageStarter>(Make("O"));
    s.stage = GetParam();
    // The fourth frame adds no entry because the task has finished its three steps by then.
    for (s.frame = 1; s.frame <= 4; ++s.frame)
        Frames(1);
    // The first step runs at once in frame 1, then one step in each frame after it.
    EXPECT_THAT(s.steps, ElementsAre(1, 2, 3));
}

// Google Test appends this to the test's name, so each result must be unique and made of letters,
// digits or underscores.
std::string StageName(const testing::TestParamInfo<StageStarter::Stage>& info) {
    switch (info.param) {
        case StageStarter::Stage::PhysicsHook:
            return "PhysicsHook";
        case StageStarter::Stage::UpdateHook:
            return "UpdateHook";
        case StageStarter::Stage::DelayedCall:
            return "DelayedCall";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Stages, TaskStageTest,
                         testing::Values(StageStarter::Stage::PhysicsHook,
                                         StageStarter::Stage::UpdateHook,
                                         StageStarter::Stage::DelayedCall),
                         StageName);

class TaskTest : public testing_support::SceneFixture {
protected:
    Stepper& Make1() {
        auto& o = Make("O");
        auto& s = Add<Stepper>(o);
        // Set before any task starts: the pointer is null by default, and the first step already
        // writes through it.
        s.log = &log;
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(TaskTest, FirstStepRunsAtOnceThenOncePerFrame) {
    auto& s = Make1();
    s.StartTask(s.Count("a", 2));
    EXPECT_THAT(log, ElementsAre("a0"));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a0", "a1"));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a0", "a1", "adone"));
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
}

TEST_F(TaskTest, ATaskStartedFromATaskRunsItsFirstStepInside) {
    auto& s = Make1();
    s.StartTask(s.Chain());
    Frames(1);
    // Both tasks wait for the same frame, and the outer one resumes first although the inner one
    // reached its wait earlier.
    EXPECT_THAT(log, ElementsAre("chain", "inner0", "chain-after", "innerdone"));
}

TEST_F(TaskTest, PhysicsStepWaitsResumeOncePerStep) {
    auto& s = Make1();
    s.StartTask(s.Physics());
    Frames(1, 0.05f);  // two whole steps of 0.02 s
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TaskTest, WaitSecondsFollowsScaledTime) {
    auto& s = Make1();
    world.GetClock().SetTimeScale(0.5f);
    s.StartTask(s.Sleep(0.1f));
    // At half scale a 0.02 s frame adds 0.01 s. Nine frames stay below the 0.1 s wait and eleven
    // pass it; the tenth lands on the boundary, where rounding could decide, so it is not checked.
    Frames(9);  // 0.09 s of game time
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("woke"));
}

TEST_F(TaskTest, StopAllStopsEveryTaskAndATaskCanStopItself) {
    auto& s = Make1();
    s.StartTask(s.Count("a", 5));
    s.StartTask(s.Count("b", 5));
    Frames(1);
    s.StopAllTasks();
    Frames(3);
    EXPECT_THAT(log, ElementsAre("a0", "b0", "a1", "b1"));
    log.clear();
    s.StartTask(s.StopSelf());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("stopping"));
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
}

TEST_F(TaskTest, TasksEndWithTheirComponentOrWhenTheObjectIsDeactivated) {
    auto& s = Make1();
    s.StartTask(s.Count("a", 100));
    s.GetGameObject().SetActive(false);
    Frames(2);
    EXPECT_THAT(log, ElementsAre("a0"));
    // Activating the object again does not bring the first task back: no a1 appears in the log
    // below.
    s.GetGameObject().SetActive(true);
    s.StartTask(s.Count("b", 100));
    // The destroyed object lasts until the end of the next frame, so the task takes one more step
    // and logs b1.
    scene().Destroy(s.GetGameObject());
    Frames(3);
    EXPECT_THAT(log, ElementsAre("a0", "b0", "b1"));
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
}

}  // namespace
