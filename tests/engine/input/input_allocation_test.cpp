// Counts heap allocations program-wide, so the frame loop can be shown to allocate nothing once
// warm: input runs every frame on a phone, where allocator hiccups show as dropped frames.

#include <gtest/gtest.h>

#include "engine/input/input_collector.h"
#include "engine/input/scripted_input.h"
#include "support/allocation_counter.h"

namespace {

TEST(InputAllocationTest, FramesAllocateNothingOnceWarm) {
    using engine::Key;
    engine::ScriptedInput script;
    // Two fingers dragging, the pointer clicking and keys pressing, repeated over ten seconds.
    for (int i = 0; i < 10; ++i) {
        const double t = i;
        script.Drag(t, 0, {0.1f, 0.1f}, {0.9f, 0.5f}, 0.8)
            .Drag(t + 0.1, 1, {0.9f, 0.9f}, {0.2f, 0.4f}, 0.5)
            .KeyPress(t + 0.2, Key::Left)
            .KeyPress(t + 0.3, Key::Up, 0.0)
            .Tap(t + 0.9, 2, {0.5f, 0.5f}, 0.0);
    }
    engine::InputCollector collector;
    const glm::vec2 window{540.0f, 960.0f};
    const glm::vec2 screen{1080.0f, 1920.0f};
    double now = 0.0;
    for (; now < 1.0; now += 1.0 / 60.0) {  // warm up
        script.Advance(now, collector, window);
        collector.EndFrame(screen, 2.0f);
    }
    const long before = testing_support::g_Allocations.load();
    int touchFrames = 0;
    for (; now < 10.0; now += 1.0 / 60.0) {
        script.Advance(now, collector, window);
        touchFrames += collector.EndFrame(screen, 2.0f).TouchCount() > 0;
    }
    EXPECT_EQ(testing_support::g_Allocations.load() - before, 0);
    EXPECT_GT(touchFrames, 400);  // the loop really did carry input
}

}  // namespace
