#include "input/swipe_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/touch_fixture.h"

namespace input_test {
namespace {

using Script = engine::ScriptedInput;
using engine::Key;

/// Frames of 1/64 s keep every clock reading exact, so 0.5 s is exactly 32 frames.
constexpr float kTick = 1.0f / 64.0f;
constexpr double Tick(int n) {
    return n * double{kTick};
}

/// What the swipe detector told its listeners, in order.
struct SwipeLog {
    SwipeLog() {
        game::SwipeController::OnSwipe.Add(this, [this](glm::vec2 d) { swipes.push_back(d); });
    }
    ~SwipeLog() { game::SwipeController::OnSwipe.Remove(this); }
    std::vector<glm::vec2> swipes;
};

const glm::vec2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1}, kDown{0, -1};

/// A 100 x 200 screen: one pixel is 0.01 screen widths, so 0.17 widths is 17 pixels exactly.
class SwipeTest : public TouchFixture {
protected:
    SwipeTest() {
        input.SetScreen({100, 200}, {100, 200});
        world.SetScreenSize({100, 200});
    }
    game::SwipeController& Detector() { return Add<game::SwipeController>(Make("Swipe")); }
    void Ticks(int n) { Frames(n, kTick); }
};

struct FlickCase {
    const char* name;
    glm::vec2 from, to;  // normalised screen positions, lower-left origin
    int frames;          // from the frame the finger goes down to the one it lifts in
    std::optional<glm::vec2> swipe;
};

class FlickTest : public SwipeTest, public ::testing::WithParamInterface<FlickCase> {};

const FlickCase kFlicks[] = {
    {"HalfASecondStillCounts", {0.1f, 0.5f}, {0.6f, 0.5f}, 32, kRight},
    {"OneFrameOverHalfASecondIsTooSlow", {0.1f, 0.5f}, {0.6f, 0.5f}, 33, std::nullopt},
    {"ExactlySeventeenHundredthsOfTheWidthCounts", {0.0f, 0.5f}, {0.17f, 0.5f}, 4, kRight},
    {"SeventeenHundredthsBackToTheEdgeIsLeft", {0.17f, 0.5f}, {0.0f, 0.5f}, 4, kLeft},
    {"JustShortOfTheDistanceIsTooShort", {0.0f, 0.5f}, {0.169f, 0.5f}, 4, std::nullopt},
    // 18 pixels up is 0.18 widths but only 0.09 heights: vertical travel counts in widths.
    {"VerticalTravelIsMeasuredInWidths", {0.5f, 0.2f}, {0.5f, 0.29f}, 4, kUp},
    {"StraightDownWithNoSidewaysTravel", {0.5f, 0.5f}, {0.5f, 0.3f}, 4, kDown},
    // Dyadic positions: both travels are exactly 25 pixels, a true tie.
    {"DiagonalTieUpIsVertical", {0.25f, 0.25f}, {0.5f, 0.375f}, 4, kUp},
    {"DiagonalTieDownIsVertical", {0.5f, 0.375f}, {0.25f, 0.25f}, 4, kDown},
    {"MostlySidewaysIsHorizontal", {0.5f, 0.5f}, {0.25f, 0.55f}, 4, kLeft},
};

TEST_P(FlickTest, ReportsOneDirectionOrNothing) {
    const FlickCase& c = GetParam();
    Script script;
    script.Drag(Tick(10), 0, c.from, c.to, Tick(c.frames));
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(10 + c.frames + 3);
    if (c.swipe) {
        ASSERT_EQ(log.swipes.size(), 1u);
        EXPECT_EQ(log.swipes[0], *c.swipe);
    } else {
        EXPECT_TRUE(log.swipes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, FlickTest, ::testing::ValuesIn(kFlicks),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A phone at 60 frames a second: neither the clock nor 0.17 of 540 pixels is exact in floats,
// and a flick of exactly the limits must not be refused by their rounding.
struct LimitCase {
    const char* name;
    int startFrame;  // the frame the finger goes down in
    float fromX;     // normalised; it travels 0.17 widths to the right
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class FlickAtTheLimits : public TouchFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    FlickAtTheLimits() {
        input.SetScreen({540, 960}, {540, 960});
        world.SetScreenSize({540, 960});
    }
};

TEST_P(FlickAtTheLimits, HalfASecondAndSeventeenHundredthsOfTheWidthCount) {
    const LimitCase& c = GetParam();
    constexpr double kFrame60 = 1.0 / 60.0;
    // Events land in the frame whose clock first reaches them: half a frame early is sure to.
    const double down = (c.startFrame - 0.5) * kFrame60;
    Script script;
    script.Down(down, 0, {c.fromX, 0.5f})
        .Up(down + 30 * kFrame60, 0, glm::vec2(c.fromX + 0.17f, 0.5f));
    Play(std::move(script));
    Add<game::SwipeController>(Make("Swipe"));
    SwipeLog log;
    Frames(c.startFrame + 33, float(kFrame60));
    ASSERT_EQ(log.swipes.size(), 1u);
    EXPECT_EQ(log.swipes[0], kRight);
}

INSTANTIATE_TEST_SUITE_P(Rounding, FlickAtTheLimits,
                         ::testing::Values(LimitCase{"TheTimeRoundsUp", 60, 0.2f},
                                           LimitCase{"TheDistanceRoundsDown", 600, 0.33f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SwipeTest, SlowMotionDoesNotChangeWhatCountsAsQuick) {
    // At double speed 0.4 s of real time is 0.8 s of game time: only the real clock lets it pass.
    world.GetClock().SetTimeScale(2.0f);
    Script script;
    script.Drag(Tick(10), 0, {0.1f, 0.5f}, {0.6f, 0.5f}, Tick(26));
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(40);
    ASSERT_EQ(log.swipes.size(), 1u);
    EXPECT_EQ(log.swipes[0], kRight);
}

TEST_F(SwipeTest, OnlyTheFirstFingerIsTracked) {
    Script script;
    // Finger 0 rests while finger 1 flicks right and lifts; then finger 0 flicks up.
    script.Down(Tick(10), 0, {0.5f, 0.2f})
        .Drag(Tick(12), 1, {0.1f, 0.8f}, {0.9f, 0.8f}, Tick(4))
        .Move(Tick(20), 0, {0.5f, 0.6f})
        .Up(Tick(22), 0);
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(26);
    ASSERT_EQ(log.swipes.size(), 1u);
    EXPECT_EQ(log.swipes[0], kUp);
}

TEST_F(SwipeTest, CanceledTouchNeverSwipes) {
    Script script;
    script.Down(Tick(10), 0, {0.1f, 0.5f}).Move(Tick(12), 0, {0.9f, 0.5f}).Cancel(Tick(14));
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(20);
    EXPECT_TRUE(log.swipes.empty());
}

struct KeyCase {
    const char* name;
    std::vector<Key> keys;  // all go down in one frame
    glm::vec2 swipe;
};

class ArrowKeyTest : public SwipeTest, public ::testing::WithParamInterface<KeyCase> {};

const KeyCase kKeyCases[] = {
    {"LeftAlone", {Key::Left}, kLeft},
    {"RightBeatsLeft", {Key::Left, Key::Right}, kRight},
    {"UpBeatsRight", {Key::Right, Key::Up}, kUp},
    {"DownBeatsAll", {Key::Left, Key::Up, Key::Right, Key::Down}, kDown},
};

TEST_P(ArrowKeyTest, OneSwipePerFrameInTheOrderDownUpRightLeft) {
    Script script;
    for (Key k : GetParam().keys)
        script.KeyPress(Tick(10), k);
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(16);
    ASSERT_EQ(log.swipes.size(), 1u);
    EXPECT_EQ(log.swipes[0], GetParam().swipe);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SwipeTest, ArrowKeysAreIgnoredWithTheDebugSwitchOff) {
    Script script;
    script.KeyPress(Tick(10), Key::Up);
    Play(std::move(script));
    Detector().m_DebugWithArrowKeys = false;
    SwipeLog log;
    Ticks(16);
    EXPECT_TRUE(log.swipes.empty());
}

class MouseFlickTest : public SwipeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MouseFlickTest, CountsOnlyWithTheDebugSwitchOn) {
    Script script;
    script.PointerDrag(Tick(10), {0.1f, 0.5f}, {0.6f, 0.5f}, Tick(4));
    Play(std::move(script));
    Detector().m_DebugWithArrowKeys = GetParam();
    SwipeLog log;
    Ticks(18);
    EXPECT_EQ(log.swipes.size(), GetParam() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Switch, MouseFlickTest, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "On" : "Off"; });

struct SameFrameCase {
    const char* name;
    glm::vec2 to;
    int frames;
    std::vector<glm::vec2> swipes;
};

class TouchAndKeyTest : public SwipeTest, public ::testing::WithParamInterface<SameFrameCase> {};

// The finger lifts in the same frame as the left arrow goes down.
const SameFrameCase kSameFrame[] = {
    {"TooSlowTouchSkipsTheKeys", {0.9f, 0.5f}, 40, {}},
    {"TooShortTouchSkipsTheKeys", {0.15f, 0.5f}, 4, {}},
    {"AcceptedTouchThenTheKey", {0.9f, 0.5f}, 4, {kRight, kLeft}},
};

TEST_P(TouchAndKeyTest, KeysAreReadOnlyAfterATouchThatWasNotRejected) {
    const SameFrameCase& c = GetParam();
    Script script;
    script.Drag(Tick(10), 0, {0.1f, 0.5f}, c.to, Tick(c.frames))
        .KeyPress(Tick(10 + c.frames), Key::Left);
    Play(std::move(script));
    Detector();
    SwipeLog log;
    Ticks(10 + c.frames);
    EXPECT_EQ(log.swipes, c.swipes);
    // The key was still pressed in that frame only: nothing arrives later.
    Ticks(5);
    EXPECT_EQ(log.swipes, c.swipes);
}

INSTANTIATE_TEST_SUITE_P(SameFrame, TouchAndKeyTest, ::testing::ValuesIn(kSameFrame),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace input_test
