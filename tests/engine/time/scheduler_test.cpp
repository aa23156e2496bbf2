/*
 * Schedules component methods by name and runs frames to see when they are called, and what
 * removes them beforehand. Delayed records the game time of each call, or schedules itself again
 * from within one. The tests cover the delay itself, cancelling, destruction, unknown names and
 * scene loads.
 */
#include <gmock/gmock.h>

#include "support/scene_fixture.h"

namespace {

class Delayed : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Delayed";
    static void Describe(engine::TypeBuilder<Delayed>& t) {
        t.Method("WinSequence", &Delayed::WinSequence).Method("Again", &Delayed::Again);
    }
    std::vector<double> at;
    int again = 0;
    void WinSequence() { at.push_back(GetWorld().GetClock().Time()); }
    void Again() {
        // The first and second calls schedule another; the third does not, so the chain ends at
        // three.
        if (++again < 3) Invoke("Again", 0.0f);
    }
};

using SchedulerTest = testing_support::SceneFixture;

TEST_F(SchedulerTest, RunsAfterTheDelayOnScaledTime) {
    auto& d = Add<Delayed>(Make("O"));
    world.GetClock().SetTimeScale(0.5f);
    d.Invoke("WinSequence", 0.75f);
    EXPECT_TRUE(d.IsInvoking("WinSequence"));
    // Each 0.02 s frame counts as 0.01 s at half scale, so the 75th frame is the one that reaches
    // 0.75 s.
    Frames(74);  // 0.74 s of game time
    EXPECT_TRUE(d.at.empty());
    Frames(1);
    ASSERT_EQ(d.at.size(), 1u);
    EXPECT_NEAR(d.at[0], 0.75, 1e-6);
    EXPECT_FALSE(d.IsInvoking("WinSequence"));
}

TEST_F(SchedulerTest, DroppedWithItsComponentAndCancellable) {
    auto& a = Add<Delayed>(Make("A"));
    auto& b = Add<Delayed>(Make("B"));
    a.Invoke("WinSequence", 0.1f);
    b.Invoke("WinSequence", 0.1f);
    b.CancelInvoke("WinSequence");
    scene().Destroy(a.GetGameObject());
    Frames(20);
    EXPECT_TRUE(b.at.empty());
    EXPECT_EQ(world.GetScheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, ACallScheduledFromACallWaitsForTheNextFrame) {
    auto& d = Add<Delayed>(Make("O"));
    d.Invoke("Again", 0.0f);
    Frames(1);
    EXPECT_EQ(d.again, 1);
    // Frames two and three bring the remaining calls, one each; the other three show that the
    // chain has stopped.
    Frames(5);
    EXPECT_EQ(d.again, 3);
}

TEST_F(SchedulerTest, UnknownMethodIsAnErrorNotACrash) {
    auto& d = Add<Delayed>(Make("O"));
    engine::LogCapture capture;
    d.Invoke("Missing", 0.1f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Missing"));
    EXPECT_EQ(world.GetScheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, SceneLoadDropsPendingCalls) {
    auto& d = Add<Delayed>(Make("O"));
    d.Invoke("WinSequence", 0.5f);
    // This load takes effect at once, without a frame, so the component behind d must not be used
    // afterwards.
    world.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_EQ(world.GetScheduler().PendingCount(), 0u);
}

}  // namespace
