/*
 * Checks what a World does with the running scene when another is asked for: on success the old
 * scene's handlers, delayed calls, tasks and references end with it, and on failure it runs on
 * untouched. The fixture loads LevelA with two Listeners and runs one frame to start them.
 * LoadScene waits for the end of a frame, so tests call Frame after it, while LoadSceneNow acts at
 * once and returns whether it worked.
 */
#include <gmock/gmock.h>

#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

constexpr float kFrame = 0.02f;

class SceneReplaceTest : public testing::Test {
protected:
    SceneReplaceTest() {
        // The channel and the counters are static, so they outlive a test and would carry handlers
        // and counts into the next.
        Listener::s_Channel.Clear();
        Listener::s_Heard = Listener::s_LaterRan = Listener::s_TaskSteps = 0;
        world.SetSceneSource(&source);
        source.Scene("LevelA", R"({"objects": [
            {"name": "Manager", "components": {"Listener": {}, "Target": {"m_Id": 1}}},
            {"name": "Track", "children": [{"name": "Hoop", "components": {"Listener": {}}}]}]})");
        source.Scene("LevelB",
                     R"({"objects": [{"name": "Other", "components": {"Listener": {}}}]})");
        source.Scene("Broken", R"({"objects": [{"name": "X", "components": {"Nope": {}}}]})");
        EXPECT_TRUE(world.LoadSceneNow("LevelA"));
        world.Frame(kFrame);  // every Listener starts: a delayed call and a task each
    }
    ~SceneReplaceTest() override { Listener::s_Channel.Clear(); }

    engine::World world;
    MemorySource source;
};

TEST_F(SceneReplaceTest, ReplacedSceneLeavesNoHandlerDelayedCallOrTask) {
    // LevelA's two Listeners, on Manager and Hoop, account for these counts; without them the
    // zeros after the load would prove nothing.
    ASSERT_EQ(Listener::s_Channel.HandlerCount(), 2u);
    ASSERT_EQ(world.GetScheduler().PendingCount(), 2u);
    ASSERT_EQ(world.GetTasks().RunningCount(), 2u);
    engine::Ref<Target> intoOld(world.GetScene().FindObject("Manager")->GetComponent<Target>());
    engine::Ref<engine::GameObject> hoop(world.GetScene().FindObject("Track/Hoop"));
    ASSERT_TRUE(intoOld);

    world.LoadScene("LevelB");
    EXPECT_EQ(world.GetScene().Name(), "LevelA") << "a load waits for the end of the frame";
    world.Frame(kFrame);

    EXPECT_EQ(world.GetScene().Name(), "LevelB");
    EXPECT_FALSE(intoOld);
    EXPECT_FALSE(hoop);
    // The new scene's one listener is subscribed; nothing of the old scene is.
    EXPECT_EQ(Listener::s_Channel.HandlerCount(), 1u);
    // The new Listener is subscribed but has not started; its delayed call and task come with the
    // next frame.
    EXPECT_EQ(world.GetScheduler().PendingCount(), 0u);
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
    Listener::s_Channel.Raise(1);
    EXPECT_EQ(Listener::s_Heard, 1);

    const int stepsAfterLoad = Listener::s_TaskSteps;
    // 600 frames of 0.02 s make 12 seconds of game time.
    for (int i = 0; i < 600; ++i)  // past the old scene's delayed calls
        world.Frame(kFrame);
    EXPECT_EQ(Listener::s_LaterRan, 1) << "only the new scene's delayed call runs";
    // One task, started in the first of the 600 frames: its first step when it starts, then one
    // step in each later frame.
    EXPECT_EQ(Listener::s_TaskSteps, stepsAfterLoad + 600) << "only the new scene's task steps";
}

TEST_F(SceneReplaceTest, MissingOrBrokenSceneKeepsTheCurrentOneRunning) {
    for (const char* name : {"Nope", "Broken"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        // Both names run against the same world, so the second pass also shows that the first
        // failure left nothing behind.
        world.LoadScene(name);
        world.Frame(kFrame);
        EXPECT_EQ(world.GetScene().Name(), "LevelA");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "keeps running"));
        EXPECT_TRUE(world.GetScene().FindObject("Track/Hoop")->ActiveInHierarchy());
        EXPECT_EQ(Listener::s_Channel.HandlerCount(), 2u);
        EXPECT_EQ(world.GetScheduler().PendingCount(), 2u);
        EXPECT_EQ(world.GetTasks().RunningCount(), 2u);
    }
}

TEST(FirstSceneLoad, AFailedFirstLoadSaysNoSceneIsRunning) {
    MemorySource source;
    source.Scene("Broken", R"({"objects": [{"name": "X", "components": {"Nope": {}}}]})");
    for (const char* name : {"Nope", "Broken"}) {
        SCOPED_TRACE(name);
        // A new World in each pass makes each load a first one. A message that quoted the missing
        // scene's empty name would contain the '' ruled out below.
        engine::World world;
        world.SetSceneSource(&source);
        engine::LogCapture log;
        EXPECT_FALSE(world.LoadSceneNow(name));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "; no scene is running"));
        EXPECT_FALSE(log.Contains("''"));
    }
}

TEST_F(SceneReplaceTest, ANameCannotEndItsLogLineOrForgeAnother) {
    engine::LogCapture log;
    // The newline, the escape byte and the tab must come out as visible backslash sequences: the
    // single byte 0x1b becomes the four characters \x1b. That keeps the message to one log line.
    EXPECT_FALSE(world.LoadSceneNow("Nope\n[info] scene loaded: Level9\x1b[2K\t."));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "no scene named 'Nope\\n[info] scene loaded: Level9\\x1b[2K\\t.'; 'LevelA' keeps "
              "running");
}

}  // namespace
}  // namespace scenefile_test
