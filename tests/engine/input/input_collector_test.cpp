/*
 * Feeds hand-built SDL events to an InputCollector, closes each frame with EndFrame and checks the
 * touches, pointer, buttons and keys in the resulting snapshot. The collector carries state from
 * one frame to the next, so a sequence runs through a single collector, and events must be handed
 * over before the EndFrame that is to report them. Table-driven suites replay such sequences, with
 * Describe and DescribePrimary reducing a snapshot to a short string that a row can state. The
 * other tests cover coordinate conversion, limits and which device drives the pointer.
 */
#include "engine/input/input_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/sdl_events.h"
#include "engine/log/log.h"

namespace {

// Turns a case's name into the suffix of its test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique within a suite.
constexpr auto ByName = [](const auto& paramInfo) { return std::string(paramInfo.param.name); };

using namespace test_input;
using engine::InputCollector;
using engine::InputSnapshot;
using engine::Key;
using engine::TouchPhase;

// The sides differ so that swapped axes show up: a tenth of the width is 100 pixels, a tenth of
// the height 200.
constexpr glm::vec2 kScreen{1000.0f, 2000.0f};

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the cases above. Leaving out a default lets compilers that
    // check enum switches point out a phase added later.
    return "?";
}

// "0:Began 1:Moved": finger id and phase of every touch, in snapshot order.
std::string Describe(const InputSnapshot& s) {
    std::string out;
    for (int i = 0; i < s.TouchCount(); ++i) {
        // The separator goes in before each touch but the first, so a frame without touches gives
        // an empty string, which is what the tables expect.
        if (!out.empty()) out += ' ';
        out += std::to_string(s.GetTouch(i).fingerId) + ":" + PhaseName(s.GetTouch(i).phase);
    }
    return out;
}

// "D H U" for the primary button's down, held and up flags, "-" when none is set.
std::string DescribePrimary(const InputSnapshot& s) {
    std::string out;
    if (s.GetMouseButtonDown(0)) out += "D ";
    if (s.GetMouseButton(0)) out += "H ";
    if (s.GetMouseButtonUp(0)) out += "U ";
    // Each flag adds a trailing space, so the last character is dropped: "D H " becomes "D H". The
    // empty case must be caught first, as size() - 1 would wrap around.
    return out.empty() ? "-" : out.substr(0, out.size() - 1);
}

// The events handed over before one EndFrame, and the description expected after it. An empty
// event list still counts as a frame, which is how the tables show what carries over or fades
// away.
struct Frame {
    std::vector<SDL_Event> events;
    std::string expected;
};

// Shared by the touch and the primary button suites; the suite decides whether the expected
// strings are in the form of Describe or of DescribePrimary.
struct SequenceCase {
    const char* name;
    std::vector<Frame> frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails, where
// it would otherwise dump the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchPhaseTest : public testing::TestWithParam<SequenceCase> {};

// One collector lives through all the frames of a case, because a phase such as Stationary or
// Ended only has meaning against the frame before.
TEST_P(TouchPhaseTest, DerivesPhasesFrameByFrame) {
    InputCollector collector;
    int frame = 0;
    for (const Frame& f : GetParam().frames) {
        for (const SDL_Event& e : f.events)
            collector.HandleEvent(e);
        EXPECT_EQ(Describe(collector.EndFrame(kScreen)), f.expected) << "frame " << frame;
        ++frame;
    }
}

// SDL's device id for touch events it makes up from the mouse. SDL_TOUCH_MOUSEID is the reverse,
// marking mouse events made up from a touch; the rows below use both to show that one press is not
// counted twice.
const SDL_TouchID kMouseTouch = SDL_MOUSE_TOUCHID;

// The ids in the strings are the collector's own small numbers, not SDL's: fingers 1 and 2 appear
// as 0 and 1. A freed number is used again, but not within the frame that reports the lift, so a
// finger lifted and pressed again in one frame gives "0:Ended 1:Began". When a press and its lift
// or cancel share a frame, Began is shown first and the end waits for the next frame, so a quick
// tap isn't lost.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchPhaseTest,
    testing::Values(
        SequenceCase{"OneFingerDownMoveStillUp",
                     {{{FingerDown(1)}, "0:Began"},
                      {{FingerMove(1, 0.6f, 0.5f)}, "0:Moved"},
                      {{}, "0:Stationary"},
                      {{FingerUp(1, 0.6f, 0.5f)}, "0:Ended"},
                      {{}, ""}}},
        SequenceCase{"MotionBackToTheSameSpotIsStationary",
                     {{{FingerDown(1)}, "0:Began"},
                      {{FingerMove(1, 0.7f, 0.5f), FingerMove(1, 0.5f, 0.5f)}, "0:Stationary"}}},
        SequenceCase{"TwoFingersIndependently",
                     {{{FingerDown(1)}, "0:Began"},
                      {{FingerDown(2), FingerMove(1, 0.1f, 0.1f)}, "0:Moved 1:Began"},
                      {{FingerUp(1, 0.1f, 0.1f)}, "0:Ended 1:Stationary"},
                      {{}, "1:Stationary"},
                      // A new finger takes the freed id but goes after the finger still down.
                      {{FingerDown(3)}, "1:Stationary 0:Began"},
                      {{FingerUp(2), FingerUp(3)}, "1:Ended 0:Ended"},
                      {{}, ""}}},
        SequenceCase{"TapWithinOneFrameShowsBeganThenEnded",
                     {{{FingerDown(1), FingerUp(1)}, "0:Began"}, {{}, "0:Ended"}, {{}, ""}}},
        SequenceCase{"LiftAndPressAgainInOneFrame",
                     {{{FingerDown(1)}, "0:Began"},
                      {{FingerUp(1), FingerDown(1)}, "0:Ended 1:Began"},
                      {{}, "1:Stationary"}}},
        SequenceCase{"FocusLossCancelsAndTheLaterLiftIsIgnored",
                     {{{FingerDown(1), FingerDown(2)}, "0:Began 1:Began"},
                      {{FocusLost(), FingerUp(1)}, "0:Canceled 1:Canceled"},
                      {{FingerMove(2, 0.2f, 0.2f), FingerUp(2)}, ""}}},
        SequenceCase{"BackgroundCancelsAndANewPressWorks",
                     {{{FingerDown(1)}, "0:Began"},
                      {{WillEnterBackground()}, "0:Canceled"},
                      {{FingerDown(1)}, "0:Began"}}},
        SequenceCase{"CancelInTheFrameOfTheDownStillShowsBegan",
                     {{{FingerDown(1), FocusLost()}, "0:Began"}, {{}, "0:Canceled"}, {{}, ""}}},
        SequenceCase{"FingerNeverSeenGoingDownIsIgnored",
                     {{{FingerMove(9, 0.2f, 0.2f)}, ""}, {{FingerUp(9)}, ""}}},
        SequenceCase{"MouseStandsInForAFinger",
                     {{{MouseDown(10, 10)}, "0:Began"},
                      {{MouseMove(20, 10)}, "0:Moved"},
                      {{}, "0:Stationary"},
                      {{MouseUp(20, 10)}, "0:Ended"},
                      {{MouseMove(30, 10)}, ""}}},
        SequenceCase{"OtherMouseButtonsMakeNoTouch",
                     {{{MouseDown(10, 10, SDL_BUTTON_RIGHT)}, ""},
                      {{MouseDown(10, 10, SDL_BUTTON_MIDDLE)}, ""}}},
        SequenceCase{
            "MouseEventsSynthesisedFromATouchAreNotDoubled",
            {{{FingerDown(1), MouseDown(5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "0:Began"},
             {{FingerMove(1, 0.6f, 0.5f), MouseMove(6, 5, SDL_TOUCH_MOUSEID)}, "0:Moved"},
             {{FingerUp(1), MouseUp(6, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "0:Ended"},
             {{}, ""}}},
        SequenceCase{"TouchEventsSynthesisedFromTheMouseAreNotDoubled",
                     {{{MouseDown(), FingerDown(0, 0.1f, 0.1f, kMouseTouch)}, "0:Began"},
                      {{MouseUp(), FingerUp(0, 0.1f, 0.1f, kMouseTouch)}, "0:Ended"},
                      {{}, ""}}},
        SequenceCase{"FingerWhileTheMouseIsHeld",
                     {{{MouseDown()}, "0:Began"},
                      {{FingerDown(1)}, "0:Stationary 1:Began"},
                      {{MouseUp()}, "0:Ended 1:Stationary"}}}),
    ByName);

TEST(InputCollectorTest, MouseAsTouchCanBeSwitchedOff) {
    InputCollector collector;
    collector.SetMouseAsTouch(false);
    collector.HandleEvent(MouseDown());
    const InputSnapshot& s = collector.EndFrame(kScreen);
    EXPECT_EQ(s.TouchCount(), 0);
    EXPECT_TRUE(s.GetMouseButtonDown(0));
}

// Presses two fingers more than fit. Both are dropped, yet the log must hold a single line, so the
// warning is not repeated for each extra finger.
TEST(InputCollectorTest, FingersBeyondTheLimitAreIgnoredWithOneWarning) {
    engine::LogCapture capture;
    InputCollector collector;
    for (int i = 0; i < engine::kMaxTouches + 2; ++i)
        collector.HandleEvent(FingerDown(100 + i));
    EXPECT_EQ(collector.EndFrame(kScreen).TouchCount(), engine::kMaxTouches);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "fingers down"));
    EXPECT_EQ(capture.Lines().size(), 1u);

    // Once one lifts, a new finger fits again.
    collector.HandleEvent(FingerUp(100));
    // Closes the frame that reports the lift. A lifted finger still has its entry in that frame,
    // so the new press comes in the next one.
    collector.EndFrame(kScreen);
    collector.HandleEvent(FingerDown(200));
    const InputSnapshot& s = collector.EndFrame(kScreen);
    ASSERT_EQ(s.TouchCount(), engine::kMaxTouches);
    // The newcomer is last in snapshot order although it takes number 0, the one freed by the
    // lift. Order follows the time of the press, not the number.
    EXPECT_EQ(s.GetTouch(engine::kMaxTouches - 1).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(engine::kMaxTouches - 1).fingerId, 0);
}

// One touch is down, so index 1 is just past the end and -1 just before the start; both give a
// touch whose fingerId is -1. Buttons and keys out of range read as not held.
TEST(InputCollectorTest, OutOfRangeReadsAreEmpty) {
    InputCollector collector;
    collector.HandleEvent(FingerDown(1));
    const InputSnapshot& s = collector.EndFrame(kScreen);
    EXPECT_EQ(s.GetTouch(1).fingerId, -1);
    EXPECT_EQ(s.GetTouch(-1).fingerId, -1);
    EXPECT_FALSE(s.GetMouseButton(7));
    EXPECT_FALSE(s.GetKey(Key::Count));
}

class PrimaryButtonTest : public testing::TestWithParam<SequenceCase> {};

// Replays frames as TouchPhaseTest does, but looks at button 0, which the left mouse button and
// the first finger both drive.
TEST_P(PrimaryButtonTest, DerivesDownHeldUp) {
    InputCollector collector;
    int frame = 0;
    for (const Frame& f : GetParam().frames) {
        for (const SDL_Event& e : f.events)
            collector.HandleEvent(e);
        EXPECT_EQ(DescribePrimary(collector.EndFrame(kScreen)), f.expected) << "frame " << frame;
        ++frame;
    }
}

// A click within one frame reads "D H" and then "U", so the release is put off by a frame. A
// release followed by a press in one frame sets all three flags, since the up belongs to the
// earlier press and the down to the new one. Once finger 1 lifts, finger 2 does not inherit the
// button: its own lift gives "-", not "U". Events synthesised from the other device do not press
// the button even when they come alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PrimaryButtonTest,
    testing::Values(
        SequenceCase{"MousePressHoldRelease",
                     {{{MouseDown()}, "D H"}, {{}, "H"}, {{MouseUp()}, "U"}, {{}, "-"}}},
        SequenceCase{"ClickWithinOneFrame", {{{MouseDown(), MouseUp()}, "D H"}, {{}, "U"}}},
        SequenceCase{"ReleaseAndPressAgainInOneFrame",
                     {{{MouseDown()}, "D H"}, {{MouseUp(), MouseDown()}, "D H U"}, {{}, "H"}}},
        SequenceCase{"FirstFingerIsThePointerASecondDoesNotTakeOver",
                     {{{FingerDown(1)}, "D H"},
                      {{FingerDown(2)}, "H"},
                      {{FingerUp(1)}, "U"},
                      {{FingerUp(2)}, "-"}}},
        SequenceCase{"SynthesisedMouseFromATouchPressesOnce",
                     {{{FingerDown(1), MouseDown(5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "D H"},
                      {{FingerUp(1), MouseUp(5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "U"},
                      {{MouseDown(5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, "-"}}},
        SequenceCase{"SynthesisedTouchFromTheMousePressesOnce",
                     {{{MouseDown(), FingerDown(0, 0.1f, 0.1f, kMouseTouch)}, "D H"},
                      {{MouseUp(), FingerUp(0, 0.1f, 0.1f, kMouseTouch)}, "U"},
                      {{FingerDown(0, 0.1f, 0.1f, kMouseTouch)}, "-"}}},
        SequenceCase{"FocusLossLetsGo", {{{MouseDown()}, "D H"}, {{FocusLost()}, "U"}}},
        SequenceCase{"RightButtonIsNotPrimary", {{{MouseDown(1, 1, SDL_BUTTON_RIGHT)}, "-"}}}),
    ByName);

// SDL numbers the right button 3, while the snapshot has it at index 1. Index 2 is checked as
// well, to catch a mapping that is off by one.
TEST(InputCollectorTest, SecondaryButtonsAreReadFromTheMouse) {
    InputCollector collector;
    collector.HandleEvent(MouseDown(1, 1, SDL_BUTTON_RIGHT));
    const InputSnapshot& s = collector.EndFrame(kScreen);
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_FALSE(s.GetMouseButton(2));
    collector.HandleEvent(MouseUp(1, 1, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(collector.EndFrame(kScreen).GetMouseButtonUp(1));
}

struct FingerCoordinateCase {
    glm::vec2 sdl;  // normalised, top-left origin
    // Expected position with the origin at the lower left, so y grows upwards.
    glm::vec2 pixels;
};

class FingerCoordinateTest : public testing::TestWithParam<FingerCoordinateCase> {};

// Scales by the screen size and flips y. For (0.25, 0.75) on 1080 by 1920, x is 0.25 * 1080 = 270
// and y is (1 - 0.75) * 1920 = 480. The inputs are exact in binary, so the results can be compared
// with EXPECT_EQ. The pointer must agree with the touch, as the first finger drives it.
TEST_P(FingerCoordinateTest, TopLeftNormalisedBecomesLowerLeftPixels) {
    InputCollector collector;
    collector.HandleEvent(FingerDown(1, GetParam().sdl.x, GetParam().sdl.y));
    const InputSnapshot& s = collector.EndFrame({1080.0f, 1920.0f});
    EXPECT_EQ(s.GetTouch(0).position, GetParam().pixels);
    EXPECT_EQ(s.MousePosition(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Corners, FingerCoordinateTest,
                         testing::Values(FingerCoordinateCase{{0.0f, 0.0f}, {0.0f, 1920.0f}},
                                         FingerCoordinateCase{{1.0f, 1.0f}, {1080.0f, 0.0f}},
                                         FingerCoordinateCase{{0.0f, 1.0f}, {0.0f, 0.0f}},
                                         FingerCoordinateCase{{0.25f, 0.75f}, {270.0f, 480.0f}}));

struct MouseCoordinateCase {
    float pixelsPerPoint;
    glm::ivec2 points;  // window points, top-left origin
    glm::vec2 pixels;
};

class MouseCoordinateTest : public testing::TestWithParam<MouseCoordinateCase> {};

// Mouse events come in window points, so they are multiplied by pixelsPerPoint before y is flipped
// against the height in pixels. At scale 2, (100, 300) becomes (200, 600) and then (200, 1920 -
// 600) = (200, 1320). Flipping before scaling would mix the two units.
TEST_P(MouseCoordinateTest, WindowPointsBecomeLowerLeftDrawablePixels) {
    const MouseCoordinateCase& c = GetParam();
    InputCollector collector;
    collector.HandleEvent(MouseDown(c.points.x, c.points.y));
    const InputSnapshot& s = collector.EndFrame({1080.0f, 1920.0f}, c.pixelsPerPoint);
    EXPECT_EQ(s.MousePosition(), c.pixels);
    // The left button also makes a touch, which has to land on the same pixel as the pointer.
    EXPECT_EQ(s.GetTouch(0).position, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Scales, MouseCoordinateTest,
                         testing::Values(MouseCoordinateCase{1.0f, {0, 0}, {0.0f, 1920.0f}},
                                         MouseCoordinateCase{1.0f, {100, 300}, {100.0f, 1620.0f}},
                                         MouseCoordinateCase{2.0f, {0, 0}, {0.0f, 1920.0f}},
                                         MouseCoordinateCase{2.0f, {540, 960}, {1080.0f, 0.0f}},
                                         MouseCoordinateCase{2.0f, {100, 300}, {200.0f, 1320.0f}},
                                         MouseCoordinateCase{3.0f, {360, 640}, {1080.0f, 0.0f}}));

// Checks that motion is summed over a frame and measured from the position in the previous one,
// not from the last event.
TEST(InputCollectorTest, DeltaIsPixelsSinceTheLastFrameAndZeroAtBegan) {
    InputCollector collector;
    collector.HandleEvent(FingerDown(1, 0.5f, 0.5f));
    EXPECT_EQ(collector.EndFrame(kScreen).GetTouch(0).deltaPosition, glm::vec2(0.0f));
    // Down the screen in SDL's top-left convention is negative y here.
    collector.HandleEvent(FingerMove(1, 0.55f, 0.52f));
    // Two moves in one frame give one delta: x goes from 0.5 to 0.6 of 1000, which is 100 pixels,
    // and y from 0.5 to 0.55 of 2000, which is 100 pixels downwards. These fractions are not exact
    // floats, hence EXPECT_NEAR.
    collector.HandleEvent(FingerMove(1, 0.6f, 0.55f));
    // Held as a copy of the touch, so it stays as it was when EndFrame is called again below.
    const engine::Touch moved = collector.EndFrame(kScreen).GetTouch(0);
    EXPECT_NEAR(moved.deltaPosition.x, 100.0f, 1e-3f);
    EXPECT_NEAR(moved.deltaPosition.y, -100.0f, 1e-3f);
    EXPECT_EQ(collector.EndFrame(kScreen).GetTouch(0).deltaPosition, glm::vec2(0.0f));
    // The lift brings a new position of its own, so an Ended touch can still have a delta: 0.6 to
    // 0.7 of the width is 100 pixels.
    collector.HandleEvent(FingerUp(1, 0.7f, 0.55f));
    EXPECT_NEAR(collector.EndFrame(kScreen).GetTouch(0).deltaPosition.x, 100.0f, 1e-3f);
}

// The press and a later move share a frame, so the two positions must be kept apart. At scale 2 on
// a height of 2000, the press at (10, 20) becomes (20, 1960) and the pointer at (30, 40) becomes
// (60, 1920).
TEST(InputCollectorTest, PressPositionIsWhereTheButtonWentDown) {
    InputCollector collector;
    collector.HandleEvent(MouseDown(10, 20));
    collector.HandleEvent(MouseMove(30, 40));
    const InputSnapshot& first = collector.EndFrame(kScreen, 2.0f);
    ASSERT_TRUE(first.PrimaryPressThisFrame().has_value());
    EXPECT_EQ(*first.PrimaryPressThisFrame(), glm::vec2(20.0f, 1960.0f));
    EXPECT_EQ(first.MousePosition(), glm::vec2(60.0f, 1920.0f));

    const InputSnapshot& second = collector.EndFrame(kScreen, 2.0f);
    // PrimaryPressThisFrame holds a value only in the frame of the press, whereas
    // PrimaryPressPosition keeps the last press for later frames, such as during a drag.
    EXPECT_FALSE(second.PrimaryPressThisFrame().has_value());
    EXPECT_EQ(second.PrimaryPressPosition(), glm::vec2(20.0f, 1960.0f));
}

// The finger that pressed first owns the pointer while it is down. Neither a second finger nor a
// mouse move or click may pull the pointer away, so the first check still finds finger 1 at (500,
// 1000).
TEST(InputCollectorTest, PointerFollowsItsFingerNotAStrayMouse) {
    InputCollector collector;
    collector.HandleEvent(FingerDown(1, 0.5f, 0.5f));
    collector.HandleEvent(FingerDown(2, 0.9f, 0.9f));
    collector.HandleEvent(MouseMove(1, 1));
    collector.HandleEvent(MouseDown(2, 2));
    EXPECT_EQ(collector.EndFrame(kScreen).MousePosition(), glm::vec2(500.0f, 1000.0f));
    collector.HandleEvent(FingerMove(2, 0.1f, 0.1f));
    // Sent after finger 2's move, then finger 1 alone decides the result: 0.25 of 1000 is 250.
    collector.HandleEvent(FingerMove(1, 0.25f, 0.5f));
    EXPECT_EQ(collector.EndFrame(kScreen).MousePosition(), glm::vec2(250.0f, 1000.0f));
}

// No scale is passed here, and the result shows that the default is one pixel per point: y is 2000
// - 200 = 1800.
TEST(InputCollectorTest, HoverMovesThePointerWithoutPressing) {
    InputCollector collector;
    collector.HandleEvent(MouseMove(100, 200));
    const InputSnapshot& s = collector.EndFrame(kScreen);
    EXPECT_EQ(s.MousePosition(), glm::vec2(100.0f, 1800.0f));
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.TouchCount(), 0);
}

// One frame of key events and the three flags expected for the left arrow at its end.
struct KeyFrame {
    std::vector<SDL_Event> events;
    bool down, held, up;
};

struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyTest : public testing::TestWithParam<KeyCase> {};

// Right is checked in each frame too, so a press that leaks into another key's state fails here.
TEST_P(KeyTest, LeftArrow) {
    InputCollector collector;
    int frame = 0;
    for (const KeyFrame& f : GetParam().frames) {
        for (const SDL_Event& e : f.events)
            collector.HandleEvent(e);
        const InputSnapshot& s = collector.EndFrame(kScreen);
        EXPECT_EQ(s.GetKeyDown(Key::Left), f.down) << "frame " << frame;
        EXPECT_EQ(s.GetKey(Key::Left), f.held) << "frame " << frame;
        EXPECT_EQ(s.GetKeyUp(Key::Left), f.up) << "frame " << frame;
        EXPECT_FALSE(s.GetKey(Key::Right)) << "frame " << frame;
        ++frame;
    }
}

// A repeat, marked by the 1 passed to KeyEvent, keeps the key held but must not report down again.
// A press and release in one frame show down and held first and up a frame later, like a mouse
// click. Losing focus releases the key at once, and the real key-up that comes with it must not
// produce a second up in the next frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyTest,
    testing::Values(KeyCase{"PressedThisFrameOnlyOnceDespiteRepeats",
                            {{{KeyEvent(SDL_KEYDOWN, SDLK_LEFT)}, true, true, false},
                             {{KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1)}, false, true, false},
                             {{}, false, true, false},
                             {{KeyEvent(SDL_KEYUP, SDLK_LEFT)}, false, false, true},
                             {{}, false, false, false}}},
                    KeyCase{"PressAndReleaseInOneFrame",
                            {{{KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYUP, SDLK_LEFT)},
                              true,
                              true,
                              false},
                             {{}, false, false, true}}},
                    KeyCase{"FocusLossLetsGo",
                            {{{KeyEvent(SDL_KEYDOWN, SDLK_LEFT)}, true, true, false},
                             {{FocusLost(), KeyEvent(SDL_KEYUP, SDLK_LEFT)}, false, false, true},
                             {{}, false, false, false}}},
                    KeyCase{"OtherKeysAreIgnored",
                            {{{KeyEvent(SDL_KEYDOWN, SDLK_b), KeyEvent(SDL_KEYDOWN, SDLK_F1)},
                              false,
                              false,
                              false}}}),
    ByName);

TEST(InputCollectorTest, EveryArrowMapsToItsKey) {
    const std::pair<SDL_Keycode, Key> arrows[] = {{SDLK_LEFT, Key::Left},
                                                  {SDLK_RIGHT, Key::Right},
                                                  {SDLK_UP, Key::Up},
                                                  {SDLK_DOWN, Key::Down}};
    for (const auto& [code, key] : arrows) {
        // A fresh collector for each arrow, so that a key still held from the previous round
        // cannot affect this one.
        InputCollector collector;
        collector.HandleEvent(KeyEvent(SDL_KEYDOWN, code));
        const InputSnapshot& s = collector.EndFrame(kScreen);
        for (const auto& [otherCode, other] : arrows) {
            // Compares each pressed arrow with all four keys, so it fails both when the right key
            // is missed and when a wrong one is set.
            EXPECT_EQ(s.GetKeyDown(other), other == key) << engine::KeyName(key);
        }
    }
}

}  // namespace
