// Recording a run's input and reading it back: what the collector got from SDL comes back as
// the same snapshots, and damaged recordings are refused with the file, line and field named,
// except a last line cut off mid-write, which only shortens the replay.
#include "engine/input/input_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/input_file.h"
#include "engine/input/input_recorder.h"
#include "sdl_events.h"

namespace {

using engine::InputCollector;
using engine::InputRecorder;
using engine::InputRecording;
using engine::RecordedScreen;
using engine::RecordingReadResult;
using test_input::FingerDown;
using test_input::FingerMove;
using test_input::FingerUp;

// GoogleTest appends this name to each case's test name, so the names in the tables have to be
// unique within a suite and hold only letters and digits, with no spaces or dashes.
constexpr auto ByName = [](const auto& paramInfo) { return std::string(paramInfo.param.name); };

// Pixels are twice the points (720 against 360), which is why the tests that build snapshots pass
// 2.0f to EndFrame along with the pixel size.
const RecordedScreen kScreen{{720, 1280}, {360, 640}};

// Every value of a snapshot, floats as exact bits, so two runs compare line by line.
std::string Describe(const engine::InputSnapshot& s) {
    // The stream keeps hexfloat for everything that follows, so two floats that differ in the last
    // bit print differently, where the default six digits could hide it. Integers and bools are
    // unaffected.
    std::ostringstream out;
    out << std::hexfloat;
    for (const engine::Touch& t : s.Touches()) {
        out << "touch " << t.fingerId << " phase " << int(t.phase) << " at " << t.position.x << ","
            << t.position.y << " moved " << t.deltaPosition.x << "," << t.deltaPosition.y << "\n";
    }
    // The three flags print as 0 or 1 in the order went down, is held, went up: "button 0 110" is
    // a button pressed in this frame and still held.
    for (int b = 0; b < engine::kPointerButtonCount; ++b)
        out << "button " << b << " " << s.GetMouseButtonDown(b) << s.GetMouseButton(b)
            << s.GetMouseButtonUp(b) << "\n";
    for (int k = 0; k < engine::kKeyCount; ++k)
        out << "key " << k << " " << s.GetKeyDown(engine::Key(k)) << s.GetKey(engine::Key(k))
            << s.GetKeyUp(engine::Key(k)) << "\n";
    out << "pointer " << s.MousePosition().x << "," << s.MousePosition().y << " press "
        << s.PrimaryPressPosition().x << "," << s.PrimaryPressPosition().y << "\n";
    return out.str();
}

// The folder is shared and files stay in it after a run, so each test needs a file name of its
// own.
std::filesystem::path TempFile(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "hoop-recording-test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Binary mode and the stream buffer iterators keep each byte, newlines and spaces included. A file
// that cannot be opened gives an empty string, which then fails in the caller's checks.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Frames stay empty here, since the recorder or the test adds them. The playerinfo.dat bytes are
// built with an explicit length because they start with a NUL, where a plain C string would end at
// once. The 10 counts the nine written characters and the literal's closing NUL, so a zero byte is
// tested at both ends.
InputRecording Header() {
    InputRecording h;
    h.seed = 18446744073709551615ull;  // the largest seed survives JSON
    h.scene = "Level1";
    h.window = true;
    h.screen = kScreen;
    h.files["playerinfo.dat"] = std::string("\x00\x01\xff\x7f save", 10);
    return h;
}

// What a window run's frames look like from the collector's side: the events of each frame
// and its real time step, which is never a round number.
struct LiveFrame {
    std::vector<SDL_Event> events;
    float seconds;
};

// The frames are chosen for what is hard to carry over: two fingers at once, the mouse used while
// fingers are down, the same key going down twice, a pointer left of the window at x = -40, and a
// finger, key and button released after the focus was lost. One frame has no events at all and
// must still be replayed. Later frames depend on what earlier ones left down, so their order
// matters.
std::vector<LiveFrame> LiveRun() {
    // This id cannot stand in a recording, which takes fingers 0 to 9 only, yet Describe prints
    // fingerId. Live and replayed snapshots can match only if that number does not depend on the
    // device's id.
    const SDL_FingerID bigId = 0x7fffffff12345678;  // devices hand out any ids
    return {
        {{FingerDown(bigId, 0.1234567f, 0.0000123f), test_input::MouseMove(17, 601)}, 0.0171234f},
        {{FingerMove(bigId, 0.3f, 0.7777777f), FingerDown(5, 0.9f, 0.9f)}, 0.0166f},
        {{test_input::MouseDown(359, 0), test_input::KeyEvent(SDL_KEYDOWN, SDLK_LEFT),
          test_input::KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1)},
         0.25f},  // a stall: longer than the clock takes
        {{FingerUp(bigId, 0.31f, 0.77f), test_input::MouseMove(-40, 700),
          test_input::MouseUp(-40, 700)},
         0.001f},
        {{test_input::FocusLost(), FingerUp(5, 0.5f, 0.5f), test_input::MouseDown(1, 1)}, 0.02f},
        {{FingerDown(bigId, 0.5f, 0.5f), test_input::KeyEvent(SDL_KEYUP, SDLK_LEFT),
          test_input::MouseUp(1, 1)},
         1.0f / 60.0f},
        {{}, 1.0f / 60.0f},
    };
}

// The events go through a live collector whose observer feeds the recorder, then the file is read
// back and sent to a second, fresh collector. Comparing the two frame by frame shows that the
// recording alone is enough to rebuild each snapshot.
TEST(InputRecordingTest, ARecordedRunReplaysToTheSameSnapshotsAndTimeSteps) {
    const auto path = TempFile("round-trip.rec");
    std::string error;
    auto recorder = InputRecorder::Start(path, Header(), error);
    ASSERT_TRUE(recorder) << error;
    InputCollector live;
    live.SetObserver([&](const SDL_Event& e) { recorder->Observe(e); });
    std::vector<std::string> liveSnapshots;
    const std::vector<LiveFrame> run = LiveRun();
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Pausing and resuming inside one frame leaves the state as it was, so a recorder that
        // kept only the final state would lose both. The check below expects the list {true,
        // false} for frame 2 and an empty list elsewhere.
        if (i == 2) recorder->SetPaused(true);
        if (i == 2) recorder->SetPaused(false);
        for (const SDL_Event& e : run[i].events)
            live.HandleEvent(e);
        // The recorder has seen this frame's events by now, through the observer. Its own EndFrame
        // then closes the frame with the time step, so both ends of frame have to come after the
        // event loop, once per frame.
        liveSnapshots.push_back(Describe(live.EndFrame(glm::vec2(kScreen.pixels), 2.0f)));
        ASSERT_TRUE(recorder->EndFrame(run[i].seconds));
    }
    // The recorder must be gone before the file is read, so that nothing it still holds back is
    // missing from the text.
    recorder.reset();

    // The second argument is only the name that messages use, which is why it need not match the
    // path on disk.
    const RecordingReadResult read = engine::ReadRecording(ReadAll(path), "run.rec");
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.note.empty());
    const InputRecording& r = *read.recording;
    EXPECT_EQ(r.seed, Header().seed);
    EXPECT_EQ(r.scene, "Level1");
    EXPECT_TRUE(r.window);
    EXPECT_EQ(r.screen, kScreen);
    EXPECT_EQ(r.files, Header().files);
    // This has to stop the test on a mismatch, because the loop below indexes r.frames by the live
    // run's length.
    ASSERT_EQ(r.frames.size(), run.size());
    InputCollector replayed;
    for (std::size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.frames[i].seconds, run[i].seconds);  // exactly: the clock gets the same steps
        const std::vector<bool> pauses =
            i == 2 ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(r.frames[i].pauses, pauses);
        // Recorded positions are fractions of the window, so they are turned back into events with
        // the size in points, while EndFrame takes the size in pixels, just as in the live run.
        engine::SendRecordedEvents(r.frames[i], replayed, glm::vec2(kScreen.points));
        EXPECT_EQ(Describe(replayed.EndFrame(glm::vec2(kScreen.pixels), 2.0f)), liveSnapshots[i]);
    }
}

// Observe is called directly here, with no collector in front, so it is the recorder itself that
// has to drop these events.
TEST(InputRecordingTest, EventsTheCollectorIgnoresAreNotRecordedAndAScreenChangeIs) {
    const auto path = TempFile("filtered.rec");
    std::string error;
    auto recorder = InputRecorder::Start(path, Header(), error);
    ASSERT_TRUE(recorder) << error;
    recorder->Observe(FingerMove(9, 0.5f, 0.5f));  // a finger that is not down
    recorder->Observe(FingerDown(1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    recorder->Observe(test_input::MouseMove(3, 3, SDL_TOUCH_MOUSEID));
    recorder->Observe(test_input::MouseDown(3, 3, SDL_BUTTON_X1));
    recorder->Observe(test_input::KeyEvent(SDL_KEYDOWN, SDLK_F1));
    recorder->SetScreen(kScreen);  // unchanged
    recorder->EndFrame(0.02f);
    recorder->SetScreen({{100, 200}, {50, 100}});
    recorder->EndFrame(0.02f);
    recorder.reset();
    const std::string text = ReadAll(path);
    // The newlines on both sides make this the whole line: an "events" or "screen" field on frame
    // 0 would break the match. The step must also be written as 0.02, not as the float's wider
    // value 0.01999999955.
    EXPECT_NE(text.find("\n{\"frame\":0,\"dt\":0.02}\n"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"frame":1,"dt":0.02,"screen":{"pixels":[100,200],"points":[50,100]}})"),
              std::string::npos)
        << text;
}

// Minus zero is not less than zero, so it passes a range check that starts at 0. Three sources of
// it are tried: the writer's own output and two spellings in JSON text. Each must read as plain
// zero, and writing, reading and writing again must give the same line.
TEST(InputRecordingTest, ATimeStepOfMinusZeroWritesBackAsItReads) {
    InputRecording recording = Header();
    recording.frames.resize(1);
    recording.frames[0].seconds = -0.0f;  // as a recorder could be handed it
    const std::string header = engine::WriteRecordingHeader(recording);
    for (const std::string& frame : {engine::WriteRecordedFrame(0, recording.frames[0]),
                                     std::string(R"({"frame":0,"dt":-0.0})") + "\n",
                                     std::string(R"({"frame":0,"dt":-0e3})") + "\n"}) {
        SCOPED_TRACE(frame);
        const RecordingReadResult once = engine::ReadRecording(header + frame, "once.rec");
        ASSERT_TRUE(once) << once.error;
        // The sign bit is tested because -0.0 == 0.0 is true, so an equality check would accept
        // either.
        EXPECT_FALSE(std::signbit(once.recording->frames[0].seconds));
        const std::string written = engine::WriteRecordedFrame(0, once.recording->frames[0]);
        const RecordingReadResult again = engine::ReadRecording(header + written, "again.rec");
        ASSERT_TRUE(again) << again.error;
        EXPECT_EQ(engine::WriteRecordedFrame(0, again.recording->frames[0]), written);
    }
}

// Only the first line counts, and "recording" must be a key of its top level. A broken second line
// does not matter, a "recording" nested in a timeline's entry does not count, and a header spread
// over two lines is not recognised.
TEST(InputRecordingTest, ARecordingIsToldFromATimelineByItsFirstLine) {
    EXPECT_TRUE(engine::IsRecording("{\"recording\": 1}\n{\"frame\": 0"));
    EXPECT_FALSE(engine::IsRecording(R"({"events": [{"t": 0, "recording": {}}]})"));
    EXPECT_FALSE(engine::IsRecording("{\n\"recording\": 1}"));
    EXPECT_FALSE(engine::IsRecording(""));
}

constexpr const char* kHeaderLine =
    R"({"recording": 1, "scene": "Startup", "window": false, "screen": {"pixels": [540, 960], "points": [540, 960]}})"
    "\n";

struct BrokenCase {
    const char* name;
    // A std::string, not a C string, because the NulByte case has to carry bytes beyond a NUL.
    std::string text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. A failure then shows the case's name in place of the raw object.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenRecordingTest : public testing::TestWithParam<BrokenCase> {};

// The full message is compared, so a changed word in the reader's errors has to be changed in the
// table too.
TEST_P(BrokenRecordingTest, NamesTheLineAndField) {
    const RecordingReadResult result = engine::ReadRecording(GetParam().text, "bad.rec");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, GetParam().error);
}

std::string WithFrames(std::string frames) {
    return kHeaderLine + frames;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRecordingTest,
    testing::Values(
        BrokenCase{"Empty", "", "bad.rec: has no header line (is it empty?)"},
        BrokenCase{"HeaderCutOff", R"({"recording": 1, "sce)",
                   "bad.rec: line 1: not valid JSON: parse error at line 1, column 22: syntax "
                   "error while parsing object key - invalid string: missing closing quote; last "
                   "read: '\"sce'; expected string literal"},
        BrokenCase{"HeaderWithoutVersion",
                   R"({"scene": "Startup", "window": false})"
                   "\n",
                   "bad.rec: line 1: recording: is missing"},
        BrokenCase{"FutureVersion",
                   R"({"recording": 2, "scene": "Startup", "window": false})"
                   "\n",
                   "bad.rec: line 1: recording: must be 1, the version of recordings this game "
                   "reads"},
        BrokenCase{"HeaderWithoutScreen",
                   R"({"recording": 1, "scene": "Startup", "window": false})"
                   "\n",
                   "bad.rec: line 1: screen: is missing"},
        BrokenCase{
            "ZeroScreen",
            R"({"recording": 1, "scene": "S", "window": true, "screen": {"pixels": [0, 9], "points": [9, 9]}})"
            "\n",
            R"(bad.rec: line 1: screen: must be {"pixels": [w, h], "points": [w, h]} )"
            "with whole numbers from 1 to 65536"},
        BrokenCase{"NegativeSeed",
                   R"({"recording": 1, "seed": -3, "scene": "S", "window": true})"
                   "\n",
                   "bad.rec: line 1: seed: must be a whole number from 0 to 18446744073709551615"},
        BrokenCase{
            "FileOutsideTheFolder",
            R"({"recording": 1, "scene": "S", "window": false, "screen": {"pixels": [1, 1], "points": [1, 1]}, "files": {"../playerinfo.dat": ""}})"
            "\n",
            "bad.rec: line 1: files.../playerinfo.dat: is not a plain file name of the "
            "data folder"},
        BrokenCase{
            "FileNotBase64",
            R"({"recording": 1, "scene": "S", "window": false, "screen": {"pixels": [1, 1], "points": [1, 1]}, "files": {"playerinfo.dat": "AAE"}})"
            "\n",
            "bad.rec: line 1: files.playerinfo.dat: must be the file's bytes in base64"},
        BrokenCase{"UnknownHeaderField",
                   R"({"recording": 1, "speed": 2})"
                   "\n",
                   "bad.rec: line 1: speed: unknown field"},
        BrokenCase{"FrameSkipped",
                   WithFrames("{\"frame\": 0, \"dt\": 0.1}\n{\"frame\": 2, \"dt\": 0.1}\n"),
                   "bad.rec: line 3: frame: must be 1, the frame after the one before"},
        BrokenCase{"NegativeStep", WithFrames("{\"frame\": 0, \"dt\": -0.1}\n"),
                   "bad.rec: line 2: dt: must be a number of seconds from 0 to 3600"},
        BrokenCase{"BrokenLineInTheMiddle",
                   WithFrames("{\"frame\": 0, \"dt\": 0.1\n{\"frame\": 1, \"dt\": 0.1}\n"),
                   "bad.rec: line 2: not valid JSON: parse error at line 1, column 23: syntax "
                   "error while parsing object - unexpected end of input; expected '}'"},
        BrokenCase{"PauseNotAList", WithFrames("{\"frame\": 0, \"dt\": 0.1, \"pause\": true}\n"),
                   "bad.rec: line 2: pause: must be a list of true (pause) and false (resume)"},
        BrokenCase{
            "FingerOutOfRange",
            WithFrames(
                R"({"frame": 0, "dt": 0.1, "events": [{"down": {"finger": 12, "at": [0, 0]}}]})"
                "\n"),
            "bad.rec: line 2: events[0].down.finger: must be a whole number from 0 to 9"},
        BrokenCase{
            "PositionFarOffTheWindow",
            WithFrames(
                R"({"frame": 0, "dt": 0.1, "events": [{"pointer": {"action": "move", "to": [3, 0]}}]})"
                "\n"),
            "bad.rec: line 2: events[0].pointer.to: must be [x, y] with both from -1 to 2"},
        BrokenCase{
            "TapWithALength",
            WithFrames(R"({"frame": 0, "dt": 0.1, "events": [{"tap": {"at": [0.5, 0.5]}}]})"
                       "\n"),
            "bad.rec: line 2: events[0].tap: a recorded frame holds only instants: down, move "
            "and up of a finger, the pointer or a key, and cancel"},
        BrokenCase{"TimedEvent",
                   WithFrames(R"({"frame": 0, "dt": 0.1, "events": [{"t": 1, "cancel": {}}]})"
                              "\n"),
                   "bad.rec: line 2: events[0].t: unknown field"},
        BrokenCase{"LiftWithoutPlace",
                   WithFrames(R"({"frame": 0, "dt": 0.1, "events": [{"up": {"finger": 1}}]})"
                              "\n"),
                   "bad.rec: line 2: events[0].up.at: is missing (a recorded lift says where)"},
        BrokenCase{"NulByte", WithFrames(std::string("{\"frame\": 0, \"dt\": 0.1}\n\0x", 27)),
                   "bad.rec: byte 134 is a NUL; an input file is text and may hold none"}),
    ByName);

// Being cut off is forgiven only on the last line, and only for frames: the table above refuses a
// cut header and a broken line with another after it.
TEST(InputRecordingTest, ACutOffLastLineReplaysTheWholeFramesBeforeItAndSaysWhere) {
    const std::string frames = "{\"frame\": 0, \"dt\": 0.1}\n{\"frame\": 1, \"dt\": 0.1}\n";
    struct Case {
        std::string text;
        std::size_t frames;
        std::string note;
    };
    const Case cases[] = {
        {WithFrames(frames + R"({"frame": 2, "dt": 0.1, "events": [{"do)"), 2,
         "run.rec: line 4 is cut off; replaying up to frame 1, the last whole one"},
        {WithFrames("{\"fra"), 0, "run.rec: line 2 is cut off; no whole frame before it"},
        // Cut just before its newline, the last line is whole.
        {WithFrames(frames + "{\"frame\": 2, \"dt\": 0.1}"), 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordingReadResult read = engine::ReadRecording(c.text, "run.rec");
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.recording->frames.size(), c.frames);
        EXPECT_EQ(read.note, c.note);
    }
}

}  // namespace
