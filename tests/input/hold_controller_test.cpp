#include "input/hold_controller.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/touch_fixture.h"

namespace input_test {
namespace {

using Script = engine::ScriptedInput;

/// Each event as "frame:start" or "frame:hold", with the start time kept apart.
class HoldLog {
public:
    explicit HoldLog(const engine::World& world) : m_World(world) {
        game::HoldController::OnStartTouch.Add(this, [this](float startTime) {
            lines.push_back(fmt::format("{}:start", m_World.GetClock().FrameCount()));
            startTimes.push_back(startTime);
        });
        game::HoldController::OnContinueTouch.Add(this, [this] {
            lines.push_back(fmt::format("{}:hold", m_World.GetClock().FrameCount()));
        });
    }
    ~HoldLog() {
        game::HoldController::OnStartTouch.Remove(this);
        game::HoldController::OnContinueTouch.Remove(this);
    }
    std::vector<std::string> lines;
    std::vector<float> startTimes;

private:
    const engine::World& m_World;
};

struct HoldCase {
    const char* name;
    bool debugWithMouse;
    /// False: the input layer keeps the mouse to the pointer instead of making it a touch.
    bool mouseAsTouch;
    std::function<void(Script&)> script;
    std::vector<std::string> expected;
};

class HoldControllerTest : public TouchFixture, public ::testing::WithParamInterface<HoldCase> {};

// An event at 0.105 s lands in frame 6, 0.145 s in frame 8, 0.165 s in frame 9.
const HoldCase kHoldCases[] = {
    {"FingerStartsThenHoldsUntilLifted",
     true,
     true,
     [](Script& s) {
         s.Down(0.105, 0, {0.5f, 0.5f}).Move(0.145, 0, {0.6f, 0.5f}).Up(0.165, 0);
     },
     {"6:start", "7:hold", "8:hold"}},
    {"SecondFingerStartsNothingWhileFirstHolds",
     true,
     true,
     [](Script& s) {
         s.Down(0.105, 0, {0.5f, 0.5f}).Down(0.145, 1, {0.2f, 0.2f}).Up(0.165, 0).Up(0.225, 1);
     },
     // Once the first finger lifts, the second is the only one, but it did not begin then.
     {"6:start", "7:hold", "8:hold", "10:hold", "11:hold"}},
    {"CanceledTouchRaisesNothingInItsLastFrame",
     true,
     true,
     [](Script& s) {
         s.Down(0.105, 0, {0.5f, 0.5f}).Cancel(0.145);
     },
     {"6:start", "7:hold"}},
    {"ButtonStartsOnlyInItsDownFrameThenHolds",
     true,
     false,
     [](Script& s) {
         s.PointerDown(0.105, {0.5f, 0.5f}).PointerUp(0.165);
     },
     {"6:start", "7:hold", "8:hold"}},
    {"ButtonIgnoredWithoutTheDebugSwitch",
     false,
     false,
     [](Script& s) {
         s.PointerDown(0.105, {0.5f, 0.5f}).PointerUp(0.165);
     },
     {}},
    {"FingerStillCountsWithoutTheDebugSwitch",
     false,
     false,
     [](Script& s) {
         s.Down(0.105, 0, {0.5f, 0.5f}).Up(0.145, 0);
     },
     {"6:start", "7:hold"}},
    // The first finger also presses the primary button; it must not start a second time.
    {"FingerPressesTheButtonButStartsOnce",
     true,
     false,
     [](Script& s) {
         s.Down(0.105, 0, {0.5f, 0.5f}).Up(0.145, 0);
     },
     {"6:start", "7:hold"}},
    // On the desktop the mouse also makes a touch: that touch is still the pointer's, which
    // the switch is about.
    {"DesktopMouseIgnoredWithoutTheDebugSwitch",
     false,
     true,
     [](Script& s) {
         s.PointerDown(0.105, {0.5f, 0.5f}).PointerUp(0.165);
     },
     {}},
    {"DesktopMouseStartsOnceWithTheDebugSwitch",
     true,
     true,
     [](Script& s) {
         s.PointerDown(0.105, {0.5f, 0.5f}).PointerUp(0.165);
     },
     {"6:start", "7:hold", "8:hold"}},
    {"ButtonNotReadWhileAFingerIsDown",
     true,
     false,
     [](Script& s) {
         s.PointerDown(0.105, {0.1f, 0.1f}).Down(0.145, 0, {0.5f, 0.5f}).Up(0.185, 0);
         s.PointerUp(0.245);
     },
     // The button holds throughout; in frame 10, the finger's Ended frame, a touch is still on
     // the screen, so the button is not looked at and nothing is raised.
     {"6:start", "7:hold", "8:start", "9:hold", "11:hold", "12:hold"}},
};

TEST_P(HoldControllerTest, RaisesTheExpectedEventsPerFrame) {
    const HoldCase& c = GetParam();
    Script script;
    c.script(script);
    Play(std::move(script));
    input.Collector().SetMouseAsTouch(c.mouseAsTouch);
    Add<game::HoldController>(Make("Hold")).m_DebugWithMouse = c.debugWithMouse;
    HoldLog log(world);
    Frames(14);
    EXPECT_EQ(log.lines, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldControllerTest, ::testing::ValuesIn(kHoldCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TouchFixture, HoldStartTimeIsTheUnscaledClock) {
    world.GetClock().SetTimeScale(0.25f);
    Script script;
    script.Down(0.105, 0, {0.5f, 0.5f});
    Play(std::move(script));
    Add<game::HoldController>(Make("Hold"));
    HoldLog log(world);
    Frames(8);
    ASSERT_EQ(log.startTimes.size(), 1u);
    // Frame 6 of 0.02 s each, whatever the time scale.
    EXPECT_NEAR(log.startTimes[0], 0.12f, 1e-5f);
}

}  // namespace
}  // namespace input_test
