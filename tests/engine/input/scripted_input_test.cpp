/*
 * Checks timelines of scripted input, whether parsed from JSON or built by chained calls, by what
 * a collector's snapshots show for them. A script holds entries at times in seconds; advancing it
 * to a time sends the events that are due into the collector, and ending the frame turns them into
 * a snapshot of touches, pointer and keys. Positions are fractions of the window, sent in points
 * and read back in pixels. Scripts and collectors both keep state between steps, so the checks in
 * a test depend on the steps before them. Faulty timelines must be refused with a message that
 * names the entry and field.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The result becomes part of the test's name, so a case name may hold only letters and digits and
// must not occur twice in the table.
constexpr auto ByName = [](const auto& paramInfo) { return std::string(paramInfo.param.name); };

using engine::InputCollector;
using engine::InputSnapshot;
using engine::Key;
using engine::ScriptedInput;
using engine::TouchPhase;

// A fraction is scaled by this size first and by the 2.0f of Step afterwards: [0.5, 0.3] becomes
// the point (250, 300), then the pixel (500, 600).
constexpr glm::vec2 kWindowPoints{500.0f, 1000.0f};
constexpr glm::vec2 kScreen{1000.0f, 2000.0f};  // a 2x high-DPI drawable of that window

// For timelines that are meant to be valid. ASSERT_TRUE cannot be used in a function that returns
// a value, so a failed load is reported with its message and an empty script is returned, which
// keeps the caller from dereferencing a missing one.
ScriptedInput Load(std::string_view text) {
    ScriptedInput::LoadResult result = ScriptedInput::FromJson(text, "test.json");
    EXPECT_TRUE(result) << result.error;
    return result ? std::move(*result.script) : ScriptedInput{};
}

// One frame of the game: the events due by `now` go in first, then EndFrame makes the snapshot, so
// an entry shows in the very frame whose time reaches it. The result is a reference, and the tests
// read it before they step the same collector again.
const InputSnapshot& Step(ScriptedInput& script, InputCollector& collector, double now) {
    script.Advance(now, collector, kWindowPoints);
    return collector.EndFrame(kScreen, 2.0f);
}

struct BrokenCase {
    const char* name;
    // A C string ends at the first NUL, so that case cannot be in this table and has a test of its
    // own below.
    const char* text;
    const char* error;
};

// Lets GoogleTest print a failing case by its name. It is found through the type's namespace, so
// it has to stay beside BrokenCase.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenScriptTest : public testing::TestWithParam<BrokenCase> {};

// Comparing the whole message fixes the path to the fault, such as events[1].tap.at, as well as
// the wording. Entries are counted from 0 in file order.
TEST_P(BrokenScriptTest, NamesTheEntryAndField) {
    const ScriptedInput::LoadResult result = ScriptedInput::FromJson(GetParam().text, "bad.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, GetParam().error);
}

// The later cases are well-formed entries that clash over time. The checks follow which fingers,
// keys and buttons are down: a cancel lifts them, so a move after it fails, and an omitted finger
// is 0 and an omitted button the left one. Taps and key presses without "seconds" last 0.05 s, so
// a tap at 999999.99 ends at 1000000.04, past the limit, although its start is within it. A drag
// has no default length and must give one.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScriptTest,
    testing::Values(
        BrokenCase{"Truncated", R"({"events": [)",
                   "bad.json: not valid JSON: parse error at line 1, column 13: syntax error while "
                   "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenCase{"Empty", "",
                   "bad.json: not valid JSON: parse error at line 1, column 1: syntax error while "
                   "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenCase{"TopLevelArray", "[]", R"(bad.json: must be an object with an "events" array)"},
        BrokenCase{"DuplicateTopLevelKey", R"({"events": [], "events": [{"t": 1, "cancel": {}}]})",
                   R"(bad.json: duplicate key "events")"},
        BrokenCase{"DuplicateKeyInAnEntry",
                   R"({"events": [{"t": 0, "cancel": {}}, {"t": 1, "t": 2, "cancel": {}}]})",
                   R"(bad.json: events[1]: duplicate key "t")"},
        BrokenCase{"DuplicateKeyInAnAction",
                   R"({"events": [{"t": 1, "tap": {"at": [0.1, 0.1], "at": [0.9, 0.9]}}]})",
                   R"(bad.json: events[0].tap: duplicate key "at")"},
        BrokenCase{"NoEvents", "{}", "bad.json: events: is missing"},
        BrokenCase{"EventsNotArray", R"({"events": 3})",
                   "bad.json: events: must be an array of entries"},
        BrokenCase{"UnknownTopLevelField", R"({"events": [], "speed": 2})",
                   "bad.json: speed: unknown field"},
        BrokenCase{"EntryNotObject", R"({"events": [5]})",
                   R"(bad.json: events[0]: must be an object such as {"t": 1.0, "tap": {...}})"},
        BrokenCase{"MissingTime", R"({"events": [{"tap": {"at": [0.5, 0.5]}}]})",
                   "bad.json: events[0].t: is missing"},
        BrokenCase{"NegativeTime", R"({"events": [{"t": -1, "cancel": {}}]})",
                   "bad.json: events[0].t: must be a number of seconds from 0 to 1e+06"},
        BrokenCase{"TimeAsText", R"({"events": [{"t": "1", "cancel": {}}]})",
                   "bad.json: events[0].t: must be a number of seconds from 0 to 1e+06"},
        BrokenCase{"NoAction", R"({"events": [{"t": 1}]})",
                   R"(bad.json: events[0]: needs one action: "down", "move", "up", "tap", )"
                   R"("drag", "pointer", "key" or "cancel")"},
        BrokenCase{"TwoActions", R"({"events": [{"t": 1, "up": {}, "tap": {"at": [0.5, 0.5]}}]})",
                   R"(bad.json: events[0]: has both "tap" and "up"; one action per entry)"},
        BrokenCase{"UnknownAction", R"({"events": [{"t": 1, "swipe": {}}]})",
                   "bad.json: events[0].swipe: unknown field"},
        BrokenCase{"ActionNotObject", R"({"events": [{"t": 1, "tap": [0.5, 0.5]}]})",
                   "bad.json: events[0].tap: must be an object"},
        BrokenCase{"MissingPositionInSecondEntry",
                   R"({"events": [{"t": 0, "tap": {"at": [0.5, 0.5]}}, {"t": 1, "tap": {}}]})",
                   "bad.json: events[1].tap.at: is missing"},
        BrokenCase{"PositionOffScreen", R"({"events": [{"t": 1, "tap": {"at": [1.5, 0.2]}}]})",
                   "bad.json: events[0].tap.at: must be [x, y] with both from 0 to 1"},
        BrokenCase{"PositionWithThreeNumbers",
                   R"({"events": [{"t": 1, "down": {"at": [0.5, 0.2, 0]}}]})",
                   "bad.json: events[0].down.at: must be [x, y] with both from 0 to 1"},
        BrokenCase{"FingerTooHigh",
                   R"({"events": [{"t": 1, "down": {"finger": 10, "at": [0.5, 0.5]}}]})",
                   "bad.json: events[0].down.finger: must be a whole number from 0 to 9"},
        BrokenCase{"FingerFraction",
                   R"({"events": [{"t": 1, "down": {"finger": 0.5, "at": [0.5, 0.5]}}]})",
                   "bad.json: events[0].down.finger: must be a whole number from 0 to 9"},
        BrokenCase{"DragWithoutSeconds",
                   R"({"events": [{"t": 1, "drag": {"from": [0, 0], "to": [1, 1]}}]})",
                   "bad.json: events[0].drag.seconds: is missing"},
        BrokenCase{"MisspelledField",
                   R"({"events": [{"t": 1, "drag": {"from": [0, 0], "to": [1, 1], "sconds": 1}}]})",
                   "bad.json: events[0].drag.sconds: unknown field"},
        BrokenCase{"PointerActionUnknown",
                   R"({"events": [{"t": 1, "pointer": {"action": "hover"}}]})",
                   R"(bad.json: events[0].pointer.action: must be one of "down", "up", "move", )"
                   R"("click", "drag")"},
        BrokenCase{"PointerWithoutAction", R"({"events": [{"t": 1, "pointer": {}}]})",
                   "bad.json: events[0].pointer.action: is missing"},
        BrokenCase{"PointerButtonUnknown",
                   R"({"events": [{"t": 1, "pointer": {"action": "up", "button": "side"}}]})",
                   R"(bad.json: events[0].pointer.button: must be one of "left", "right", )"
                   R"("middle")"},
        BrokenCase{"KeyUnknown", R"({"events": [{"t": 1, "key": {"key": "f1"}}]})",
                   R"(bad.json: events[0].key.key: must be one of "left", "right", "up", )"
                   R"("down", "space", "return", "escape", "back", "tab")"},
        BrokenCase{
            "KeyDownWithLength",
            R"({"events": [{"t": 1, "key": {"key": "up", "action": "down", "seconds": 1}}]})",
            R"(bad.json: events[0].key.seconds: only a "press" has a length)"},
        BrokenCase{"FingerDownTwice",
                   R"({"events": [{"t": 0, "down": {"at": [0.5, 0.5]}},
                                  {"t": 1, "down": {"at": [0.5, 0.5]}}]})",
                   "bad.json: events[1].down: finger 0 is already down at 1 s"},
        BrokenCase{"DragOverlappingAHeldFinger",
                   R"({"events": [{"t": 0, "down": {"finger": 2, "at": [0.5, 0.5]}},
                                  {"t": 0.5, "drag": {"finger": 2, "from": [0, 0], "to": [1, 1],
                                                      "seconds": 1}}]})",
                   "bad.json: events[1].drag: finger 2 is already down at 0.5 s"},
        BrokenCase{"UpWithoutDown", R"({"events": [{"t": 0.5, "up": {}}]})",
                   "bad.json: events[0].up: finger 0 is not down at 0.5 s"},
        BrokenCase{"MoveAfterCancel",
                   R"({"events": [{"t": 0, "down": {"at": [0.5, 0.5]}}, {"t": 1, "cancel": {}},
                                  {"t": 2, "move": {"to": [0.5, 0.5]}}]})",
                   "bad.json: events[2].move: finger 0 is not down at 2 s"},
        BrokenCase{"KeyUpWithoutDown",
                   R"({"events": [{"t": 0.25, "key": {"key": "left", "action": "up"}}]})",
                   R"(bad.json: events[0].key: key "left" is not down at 0.25 s)"},
        BrokenCase{"TapEndsPastTheTimeLimit",
                   R"({"events": [{"t": 999999.99, "tap": {"at": [0.5, 0.5]}}]})",
                   "bad.json: events[0].tap.seconds: ends at 1000000.04 s, past the limit of "
                   "1e+06 s"},
        BrokenCase{"DragEndsPastTheTimeLimit",
                   R"({"events": [{"t": 1, "drag": {"from": [0, 0], "to": [1, 1],
                                                    "seconds": 1000000}}]})",
                   "bad.json: events[0].drag.seconds: ends at 1000001 s, past the limit of "
                   "1e+06 s"},
        BrokenCase{"KeyPressEndsPastTheTimeLimit",
                   R"({"events": [{"t": 1000000, "key": {"key": "left"}}]})",
                   "bad.json: events[0].key.seconds: ends at 1000000.05 s, past the limit of "
                   "1e+06 s"},
        BrokenCase{"PointerDownTwice",
                   R"({"events": [{"t": 0, "pointer": {"action": "down", "at": [0, 0]}},
                                  {"t": 0, "pointer": {"action": "click", "at": [0, 0]}}]})",
                   "bad.json: events[1].pointer: the left button is already down at 0 s"}),
    ByName);

// The explicit length carries the text beyond the NUL, which a plain literal would lose. The first
// object fills offsets 0 to 13, so the message's byte 14 is counted from zero.
TEST(ScriptedInputTest, BytesAfterANulAreRefused) {
    // Without the check, the parser stops at the NUL and reads an empty timeline.
    const std::string text("{\"events\": []}\0{\"events\": [{\"t\": 1}]}", 36);
    const ScriptedInput::LoadResult result = ScriptedInput::FromJson(text, "nul.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "nul.json: byte 14 is a NUL; an input file is text and may hold none");
}

// The path is the whole location in this message, with no entry or field, since there was no text
// to parse.
TEST(ScriptedInputTest, UnreadableFileIsNamed) {
    const ScriptedInput::LoadResult result =
        ScriptedInput::FromFile("/nonexistent/folder/taps.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "/nonexistent/folder/taps.json: cannot be read");
}

TEST(ScriptedInputTest, ErrorsFromAFileNameTheFile) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "scripted_input_broken.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before FromFile opens it. The x of 2 is outside the range from 0 to 1.
    std::ofstream(path) << R"({"events": [{"t": 1, "tap": {"at": [2, 0]}}]})";
    const ScriptedInput::LoadResult result = ScriptedInput::FromFile(path);
    // The prefix is the full path, not just the file's name, so the expected text is built from
    // the same path object.
    EXPECT_EQ(result.error,
              path.string() + ": events[0].tap.at: must be [x, y] with both from 0 to 1");
    std::filesystem::remove(path);
}

// With a touchCount of 0 there is no touch to look at, so phase and position are placeholders in
// those rows and the loop skips them.
struct DragSample {
    double time;
    int touchCount;
    TouchPhase phase;
    glm::vec2 position;
};

// The finger goes down at the start time, is interpolated by the share of the time gone, and lifts
// exactly at the end point. At 1.4 s, 0.4 of the 0.5 s have passed, which is 0.8 of the way: x =
// 0.5 + 0.8 * 0.3 = 0.74, or 740 pixels.
TEST(ScriptedInputTest, DragMovesInAStraightLineOverItsSeconds) {
    ScriptedInput script = Load(R"({"events": [
        {"t": 1.0, "drag": {"finger": 0, "from": [0.5, 0.3], "to": [0.8, 0.3], "seconds": 0.5}}
    ]})");
    InputCollector collector;
    const DragSample samples[] = {
        {0.9, 0, TouchPhase::Began, {}},
        {1.0, 1, TouchPhase::Began, {500.0f, 600.0f}},
        {1.25, 1, TouchPhase::Moved, {650.0f, 600.0f}},
        {1.4, 1, TouchPhase::Moved, {740.0f, 600.0f}},
        {1.5, 1, TouchPhase::Ended, {800.0f, 600.0f}},
        {1.6, 0, TouchPhase::Began, {}},
    };
    // One script and one collector serve all rows, so the times must rise, and each phase follows
    // from the row before: the touch that ended at 1.5 has left the snapshot by 1.6.
    for (const DragSample& sample : samples) {
        const InputSnapshot& s = Step(script, collector, sample.time);
        ASSERT_EQ(s.TouchCount(), sample.touchCount) << "t=" << sample.time;
        if (sample.touchCount == 0) continue;
        EXPECT_EQ(s.GetTouch(0).phase, sample.phase) << "t=" << sample.time;
        EXPECT_NEAR(s.GetTouch(0).position.x, sample.position.x, 0.01f) << "t=" << sample.time;
        EXPECT_NEAR(s.GetTouch(0).position.y, sample.position.y, 0.01f) << "t=" << sample.time;
        // The finger is the pointer, so the pointer follows the drag too.
        EXPECT_NEAR(s.MousePosition().x, sample.position.x, 0.01f) << "t=" << sample.time;
    }
    EXPECT_TRUE(script.Finished());
    // The duration is when the last entry ends, 1.0 + 0.5, not when it starts.
    EXPECT_DOUBLE_EQ(script.Duration(), 1.5);
}

// Entries may be added in any order of time, and each drag keeps its own progress, so the end of
// one must not stop the other.
TEST(ScriptedInputTest, OverlappingDragsAddedOutOfOrderBothMove) {
    ScriptedInput script;
    // Added later-first; the short drag ends while the long one still runs.
    script.Drag(1.0, 1, {0.0f, 0.5f}, {0.5f, 0.5f}, 0.5)
        .Drag(0.0, 0, {0.0f, 0.0f}, {1.0f, 0.0f}, 4.0);
    InputCollector collector;
    // Stepping at both start times first gets each finger's Began out of the way, so the snapshot
    // at 1.25 shows two drags under way.
    Step(script, collector, 0.0);
    Step(script, collector, 1.0);
    const InputSnapshot& both = Step(script, collector, 1.25);
    ASSERT_EQ(both.TouchCount(), 2);
    // Finger 0 is 1.25 / 4 = 0.3125 of the way across the full width. Finger 1 has done half of
    // its 0.5 s, so half of its half width, which is 250 pixels.
    EXPECT_NEAR(both.GetTouch(0).position.x, 312.5f, 0.01f);
    EXPECT_NEAR(both.GetTouch(1).position.x, 250.0f, 0.01f);
    // The short drag lifts in this frame. An ended touch is still in the snapshot of its own
    // frame, so this step is needed before the count can drop to one at 3.0.
    Step(script, collector, 1.5);
    const InputSnapshot& later = Step(script, collector, 3.0);
    ASSERT_EQ(later.TouchCount(), 1);
    EXPECT_EQ(later.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(later.GetTouch(0).position.x, 750.0f, 0.01f);
}

// Also shows that "comment" is accepted, both at the top level and in an entry, where other
// unknown fields are refused.
TEST(ScriptedInputTest, TwoFingersAndAZeroLengthTapFromAFile) {
    ScriptedInput script = Load(R"({"comment": "pinch-like", "events": [
        {"t": 0.0, "down": {"finger": 0, "at": [0.2, 0.2]}},
        {"t": 0.1, "down": {"finger": 1, "at": [0.8, 0.8]}, "comment": "second finger"},
        {"t": 0.2, "move": {"finger": 1, "to": [0.7, 0.7]}},
        {"t": 0.3, "up": {"finger": 0}},
        {"t": 0.3, "tap": {"finger": 2, "at": [0.5, 0.5], "seconds": 0}},
        {"t": 0.4, "up": {"finger": 1}}
    ]})");
    InputCollector collector;
    // Writes each touch as "finger:phase ", so one string comparison checks the count, the order
    // and the phases together. Every call advances the script, so the calls below must stay in
    // order of time.
    const auto phases = [&](double t) {
        const InputSnapshot& s = Step(script, collector, t);
        std::string out;
        for (const engine::Touch& touch : s.Touches()) {
            out += std::to_string(touch.fingerId) + ":" + std::to_string(int(touch.phase)) + " ";
        }
        return out;
    };
    // Phases as numbers: 0 Began, 1 Moved, 2 Stationary, 3 Ended.
    EXPECT_EQ(phases(0.0), "0:0 ");
    EXPECT_EQ(phases(0.1), "0:2 1:0 ");
    EXPECT_EQ(phases(0.2), "0:2 1:1 ");
    // The tap of finger 2 goes down and up at the same 0.3 s, but the snapshot must show its Began
    // first. Its Ended follows in the next frame, together with the lift of finger 1, so a game
    // that looks once per frame cannot miss the tap.
    EXPECT_EQ(phases(0.3), "0:3 1:2 2:0 ");
    EXPECT_EQ(phases(0.4), "1:3 2:3 ");
    EXPECT_EQ(phases(0.5), "");
}

// Pointer positions are fractions too: [0.25, 0.75] is the point (125, 750) and so the pixel (250,
// 1500). These values are exact in binary, which allows comparing vectors with == here.
TEST(ScriptedInputTest, PointerClickAndDragInWindowPoints) {
    ScriptedInput script = Load(R"({"events": [
        {"t": 0.0, "pointer": {"action": "click", "at": [0.25, 0.75], "seconds": 0.1}},
        {"t": 1.0, "pointer": {"action": "drag", "from": [0.0, 0.0], "to": [1.0, 1.0],
                               "seconds": 1.0}},
        {"t": 3.0, "pointer": {"action": "move", "to": [0.5, 0.5]}}
    ]})");
    InputCollector collector;
    const InputSnapshot& down = Step(script, collector, 0.0);
    EXPECT_TRUE(down.GetMouseButtonDown(0));
    EXPECT_EQ(down.MousePosition(), glm::vec2(250.0f, 1500.0f));
    EXPECT_EQ(down.GetTouch(0).phase, TouchPhase::Began);  // the mouse stands in for a finger
    EXPECT_TRUE(Step(script, collector, 0.1).GetMouseButtonUp(0));

    // The drag presses the button at its start, holds it half way, and releases it at its end
    // point, so the release at 2.0 is already at the far corner.
    EXPECT_TRUE(Step(script, collector, 1.0).GetMouseButtonDown(0));
    const InputSnapshot& mid = Step(script, collector, 1.5);
    EXPECT_TRUE(mid.GetMouseButton(0));
    EXPECT_EQ(mid.MousePosition(), glm::vec2(500.0f, 1000.0f));
    const InputSnapshot& end = Step(script, collector, 2.0);
    EXPECT_TRUE(end.GetMouseButtonUp(0));
    EXPECT_EQ(end.MousePosition(), glm::vec2(1000.0f, 2000.0f));

    // A move alone changes the position without pressing a button, even right after a drag.
    const InputSnapshot& hover = Step(script, collector, 3.0);
    EXPECT_FALSE(hover.GetMouseButton(0));
    EXPECT_EQ(hover.MousePosition(), glm::vec2(500.0f, 1000.0f));
}

// The frames run from 0 to 1 s, and adding up the flags counts in how many of them each was set. A
// press must count one down however long it lasts, and the one without length must still give both
// a down and an up.
TEST(ScriptedInputTest, KeyPressIsDownInExactlyOneFrame) {
    ScriptedInput script = Load(R"({"events": [
        {"t": 0.5, "key": {"key": "left", "seconds": 0.3}},
        {"t": 0.5, "key": {"key": "up", "seconds": 0}},
        {"t": 1.0, "key": {"key": "space", "action": "down"}}
    ]})");
    InputCollector collector;
    int leftDown = 0, leftHeld = 0, upDown = 0, upUp = 0;
    for (int frame = 0; frame <= 60; ++frame) {
        const InputSnapshot& s = Step(script, collector, frame / 60.0);
        leftDown += s.GetKeyDown(Key::Left);
        leftHeld += s.GetKey(Key::Left);
        upDown += s.GetKeyDown(Key::Up);
        upUp += s.GetKeyUp(Key::Up);
    }
    EXPECT_EQ(leftDown, 1);
    // At 60 frames a second the press starts in frame 30 and the release is due in frame 48, so
    // the key is held in frames 30 to 47, which is 18.
    EXPECT_EQ(leftHeld, 18);  // 0.5 s up to, not including, 0.8 s at 60 frames a second
    EXPECT_EQ(upDown, 1);
    EXPECT_EQ(upUp, 1);
    // The last step, frame 60, is at exactly 1.0 s, when space goes down. Snapshot() gives that
    // last frame again without ending a new one.
    EXPECT_TRUE(collector.Snapshot().GetKeyDown(Key::Space));
}

// Nothing is lifted by hand: the one cancel at 1.0 has to end the finger, the key and the pointer
// button that the finger was holding as the pointer. The finger ends as Canceled, not Ended, so a
// game can tell it from a real lift.
TEST(ScriptedInputTest, CancelCancelsFingersAndLetsGoOfKeys) {
    ScriptedInput script;
    script.Down(0.0, 0, {0.5f, 0.5f}).KeyDown(0.0, Key::Right).Cancel(1.0);
    InputCollector collector;
    Step(script, collector, 0.0);
    const InputSnapshot& s = Step(script, collector, 1.0);
    ASSERT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.GetKeyUp(Key::Right));
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    // An empty string means that no entries clash.
    EXPECT_EQ(script.FindConflict(), "");
}

// Going from 1.0 back to 0.5 must neither lift the finger nor press it again, so it stays put as
// Stationary.
TEST(ScriptedInputTest, TimeNeverGoesBackAndRewindReplays) {
    ScriptedInput script;
    script.Tap(1.0, 0, {0.5f, 0.5f});
    InputCollector collector;
    EXPECT_EQ(Step(script, collector, 1.0).TouchCount(), 1);
    EXPECT_EQ(Step(script, collector, 0.5).GetTouch(0).phase, TouchPhase::Stationary);
    Step(script, collector, 2.0);  // ended
    EXPECT_EQ(Step(script, collector, 2.1).TouchCount(), 0);

    // Rewind starts the script over but is not given the collector, so the finger has to be lifted
    // and gone from the snapshot first, as the steps at 2.0 and 2.1 make sure.
    script.Rewind();
    EXPECT_EQ(Step(script, collector, 0.9).TouchCount(), 0);
    EXPECT_EQ(Step(script, collector, 1.0).GetTouch(0).phase, TouchPhase::Began);
}

// The first entry is played out by 5.1, so the script has been used up when the tap is added for
// 1.0. It must neither be dropped as too old nor wait for a rewind: the next step delivers it,
// beginning with Began even though its length is zero.
TEST(ScriptedInputTest, EntriesAddedForThePastArriveOnTheNextAdvance) {
    ScriptedInput script;
    script.KeyPress(0.0, Key::Escape, 0.0);
    InputCollector collector;
    Step(script, collector, 5.0);
    Step(script, collector, 5.1);
    // A bot adding input as it goes, with a time that has already passed.
    script.Tap(1.0, 3, {0.1f, 0.9f}, 0.0);
    const InputSnapshot& s = Step(script, collector, 5.2);
    ASSERT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(100.0f, 1800.0f));
}

// The builder calls do not report a clash themselves; FindConflict is asked afterwards. Entries
// are numbered in the order of the calls, so events[1] is the Tap, which falls at 0.5 s inside the
// drag that holds finger 0 from 0 to 1 s.
TEST(ScriptedInputTest, BuilderConflictsNameTheCall) {
    ScriptedInput script;
    script.Drag(0.0, 0, {0, 0}, {1, 1}, 1.0).Tap(0.5, 0, {0.5f, 0.5f});
    EXPECT_EQ(script.FindConflict(), "events[1].tap: finger 0 is already down at 0.5 s");
}

}  // namespace
