/*
 * Checks the life of a game::Singleton: Instance(world) makes its object on first request, takes
 * over one already placed in the scene, and gives null once that object was destroyed or the world
 * quit. The fixture supplies the world and scene, and counting scene objects around a call tells a
 * creation from a lookup. The end of an instance outlasts its scene, so a test that borrowed
 * another's type would start from whatever state that test left.
 */
#include "core/singleton.h"

#include "engine/log/log.h"
#include "support/scene_fixture.h"

namespace {

// One type per test: the singleton's state is per type and lasts the whole run.
class AudioBank : public game::Singleton<AudioBank> {
public:
    static constexpr std::string_view kTypeName = "AudioBank";
};
class Telemetry : public game::Singleton<Telemetry> {
public:
    static constexpr std::string_view kTypeName = "Telemetry";
};
class Leaderboard : public game::Singleton<Leaderboard> {
public:
    static constexpr std::string_view kTypeName = "Leaderboard";
};
class Cloud : public game::Singleton<Cloud> {
public:
    static constexpr std::string_view kTypeName = "Cloud";
};

class SingletonTest : public testing_support::SceneFixture {};

TEST_F(SingletonTest, AskedTwiceCreatesOneObjectNamedAfterTheType) {
    const std::size_t before = scene().ObjectCount();
    AudioBank* first = AudioBank::Instance(world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioBank::Instance(world), first);
    EXPECT_EQ(scene().ObjectCount(), before + 1);
    EXPECT_EQ(first->GetGameObject().Name(), "AudioBank (Singleton)");
}

TEST_F(SingletonTest, OneAlreadyInTheSceneIsReturnedAndNothingIsCreated) {
    engine::GameObject& holder = Make("Telemetry");
    Telemetry* placed = holder.AddComponent<Telemetry>();
    // Counted after the holder exists, so the comparison below sees only what Instance adds.
    const std::size_t before = scene().ObjectCount();
    EXPECT_EQ(Telemetry::Instance(world), placed);
    EXPECT_EQ(scene().ObjectCount(), before);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedItWarnsAndGivesNull) {
    Leaderboard* made = Leaderboard::Instance(world);
    ASSERT_NE(made, nullptr);
    scene().Destroy(made->GetGameObject());
    Frames(1);
    // Opened after the destruction, so the warning it finds belongs to the call below.
    engine::LogCapture capture;
    EXPECT_EQ(Leaderboard::Instance(world), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "[Singleton] Instance 'Leaderboard' already destroyed. "
                                 "Returning null."));
    // Also in a later scene: nothing recreates it for the rest of the run.
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_EQ(Leaderboard::Instance(world), nullptr);
}

TEST_F(SingletonTest, QuittingEndsItToo) {
    Cloud* made = Cloud::Instance(world);
    ASSERT_NE(made, nullptr);
    // The instance is still alive here; quitting alone has to make the next request give null.
    world.Quit();
    EXPECT_EQ(Cloud::Instance(world), nullptr);
}

}  // namespace
