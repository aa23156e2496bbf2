// Record and replay through the real binary: a run recorded (headless with the bot, or in a
// window under X with a real mouse) and replayed headless into a fresh data folder ends in the
// same save, analytics and state hash; a cut-off recording replays as far as it goes; and the
// committed golden Level1 run still hashes as it did.
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "run_hoophop.h"
#include "x_display.h"

namespace app_test {
namespace {

using testing::HasSubstr;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string StateHash(const RunResult& run) {
    std::smatch hash;
    if (!std::regex_search(run.output, hash, std::regex("state hash: ([0-9a-f]{16})"))) return "";
    return hash[1];
}

// What a run leaves behind that a replay must reproduce.
struct Outcome {
    std::string save;
    std::string appEvents;
    std::string progression;
};

Outcome OutcomeOf(const std::filesystem::path& data) {
    return {ReadBytes(data / "playerinfo.dat"), ReadBytes(data / "analytics" / "app-events.jsonl"),
            ReadBytes(data / "analytics" / "progression.jsonl")};
}

void ExpectSameOutcome(const Outcome& replayed, const Outcome& original) {
    EXPECT_FALSE(original.save.empty());
    EXPECT_EQ(replayed.save, original.save);
    EXPECT_EQ(replayed.appEvents, original.appEvents);
    EXPECT_EQ(replayed.progression, original.progression);
}

std::string Replay(const std::filesystem::path& recording, const std::filesystem::path& data,
                   const std::string& extra = "") {
    return "--headless --input " + recording.string() + " --data-dir " + data.string() + " " +
           extra;
}

TEST(Replay, ABotRunFromASavedGameReplaysToTheSameSaveEventsAndStateHash) {
    const auto dir = FreshFolder("replay-bot");
    const auto data = dir / "played";
    // The recorded run starts from a save one level on, which the replay must start from too.
    ASSERT_EQ(RunHoophop("--headless --autoplay win --seed 5 --data-dir " + data.string()).exitCode,
              0);
    const Outcome before = OutcomeOf(data);
    const RunResult played = RunHoophop("--headless --autoplay win --seed 5 --data-dir " +
                                        data.string() + " --record " + (dir / "run.rec").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ASSERT_THAT(played.output, HasSubstr("scene Level3"));  // Level2 was played and won
    ASSERT_NE(OutcomeOf(data).save, before.save);

    const RunResult replayed = RunHoophop(Replay(dir / "run.rec", dir / "replayed"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_THAT(replayed.output, HasSubstr("scene loaded: Level3"));
    EXPECT_EQ(StateHash(replayed), StateHash(played));
    EXPECT_FALSE(StateHash(played).empty()) << played.output;
    Outcome original = OutcomeOf(data);
    // The played folder's analytics also hold the first run's lines.
    original.appEvents.erase(0, before.appEvents.size());
    original.progression.erase(0, before.progression.size());
    ExpectSameOutcome(OutcomeOf(dir / "replayed"), original);
}

TEST(Replay, ARecordingIsRefusedWhereItWouldOverwriteAnotherSave) {
    const auto dir = FreshFolder("replay-refuses");
    ASSERT_EQ(RunHoophop("--headless --autoplay win --data-dir " + (dir / "a").string() +
                         " --record " + (dir / "run.rec").string())
                  .exitCode,
              0);
    const std::string save = ReadBytes(dir / "a" / "playerinfo.dat");
    const RunResult replayed = RunHoophop(Replay(dir / "run.rec", dir / "a"));
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_THAT(replayed.output,
                HasSubstr("playerinfo.dat: the replay of " + (dir / "run.rec").string() +
                          " starts from the data folder it recorded, and this one already holds "
                          "another playerinfo.dat; replay into a fresh --data-dir"));
    EXPECT_EQ(ReadBytes(dir / "a" / "playerinfo.dat"), save);

    const RunResult withBot = RunHoophop(Replay(dir / "run.rec", dir / "b", "--autoplay win"));
    EXPECT_EQ(withBot.exitCode, 2);
    EXPECT_THAT(withBot.output, HasSubstr("--autoplay cannot play it as well"));
}

TEST(Replay, ARecordingCutOffMidLineReplaysToItsLastWholeFrameAndSaysWhere) {
    const auto dir = FreshFolder("replay-cut");
    const RunResult played =
        RunHoophop("--headless --autoplay win --seed 2 --data-dir " + (dir / "played").string() +
                   " --record " + (dir / "run.rec").string() + " --state-hashes " +
                   (dir / "played.hashes").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Cut in the middle of the line of frame 1000, as a crash while writing it would.
    const std::string text = ReadBytes(dir / "run.rec");
    const std::size_t line = text.find("{\"frame\":1000,");
    ASSERT_NE(line, std::string::npos);
    std::ofstream(dir / "cut.rec", std::ios::binary) << text.substr(0, line + 9);
    const std::size_t lineNumber = std::count(text.begin(), text.begin() + line, '\n') + 1;

    const RunResult replayed = RunHoophop(Replay(dir / "cut.rec", dir / "replayed"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_THAT(replayed.output,
                HasSubstr(fmt::format("cut.rec: line {} is cut off; replaying up to frame 999, "
                                      "the last whole one",
                                      lineNumber)));
    // The replay stops where the original stood after frame 999.
    const std::vector<std::string> hashes = ReadLines(dir / "played.hashes");
    ASSERT_GT(hashes.size(), 1000u);
    EXPECT_EQ("999 " + StateHash(replayed), hashes[999]);
}

// A picture of a replay is of the moment asked for: the replay stops there, in the state the
// original run had then. Without --at it shows where the recording ended.
TEST(Replay, APictureAtAMomentOfAReplayStopsItThere) {
    const auto dir = FreshFolder("replay-shot");
    const RunResult played =
        RunHoophop("--headless --autoplay win --seed 2 --data-dir " + (dir / "played").string() +
                   " --record " + (dir / "run.rec").string() + " --state-hashes " +
                   (dir / "played.hashes").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<std::string> hashes = ReadLines(dir / "played.hashes");
    ASSERT_GT(hashes.size(), 300u);

    const RunResult atFive =
        RunHoophop(Replay(dir / "run.rec", dir / "at-five",
                          "--screenshot " + (dir / "five.png").string() + " --at 5"));
    ASSERT_EQ(atFive.exitCode, 0) << atFive.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "five.png"));
    EXPECT_EQ("299 " + StateHash(atFive), hashes[299]) << "5 s of game at 60 frames a second";

    const RunResult whole = RunHoophop(
        Replay(dir / "run.rec", dir / "whole", "--screenshot " + (dir / "end.png").string()));
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    EXPECT_EQ(std::to_string(hashes.size() - 1) + " " + StateHash(whole), hashes.back());
}

TEST(Replay, ABadRecordingIsRefusedNamingTheLineAndField) {
    const auto dir = FreshFolder("replay-bad");
    std::ofstream(dir / "bad.rec")
        << R"({"recording": 1, "scene": "Startup", "window": false, "screen": {"pixels": [540, 960], "points": [540, 960]}})"
           "\n"
        << R"({"frame": 0, "dt": 0.02, "events": [{"down": {"finger": 0, "at": [0.5]}}]})"
           "\n";
    const RunResult run = RunHoophop(Replay(dir / "bad.rec", dir / "data"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr((dir / "bad.rec").string() +
                                      ": line 2: events[0].down.at: must be [x, y] with both from "
                                      "-1 to 2"));
}

TEST(Replay, AnInputThatIsNotARegularFileIsRefusedAtOnce) {
    const auto dir = FreshFolder("replay-special-files");
    const auto fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to the FIFO: a game that opened it to read would wait for ever, and one that
    // read /dev/zero would grow until it ran out of memory.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        const RunResult run = RunHoophop("--headless --input " + path.string() + " --data-dir " +
                                         (dir / "data").string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_THAT(run.output, HasSubstr(path.string() + ": is not a regular file"));
    }
}

// The committed golden run: Level1 won through the power bar from a fresh install. A change
// that alters the game's behaviour changes its hashes; tools/record-golden.sh records it anew
// when that is meant.
TEST(Replay, TheGoldenLevel1RunHashesAsCommitted) {
    const std::filesystem::path golden =
        std::filesystem::path(HOOP_SOURCE_DIR) / "tests" / "app" / "golden";
    const auto dir = FreshFolder("replay-golden");
    const RunResult run =
        RunHoophop(Replay(golden / "level1-win.rec", dir / "data",
                          "--state-hashes " + (dir / "level1-win.hashes").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("scene loaded: Level2"));  // it is a won race
    const std::vector<std::string> expected = ReadLines(golden / "level1-win.hashes");
    const std::vector<std::string> actual = ReadLines(dir / "level1-win.hashes");
    ASSERT_FALSE(expected.empty());
    const auto parting =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (parting.first != expected.end() || parting.second != actual.end()) {
        const std::size_t frame = static_cast<std::size_t>(parting.first - expected.begin());
        const auto hashOf = [](const std::vector<std::string>& lines) {
            return lines.empty() ? std::string("none")
                                 : lines.back().substr(lines.back().find(' ') + 1);
        };
        ADD_FAILURE() << "the golden Level1 run parts from the committed one at frame " << frame
                      << ": expected '"
                      << (parting.first != expected.end() ? *parting.first : "the end")
                      << "', got '"
                      << (parting.second != actual.end() ? *parting.second : "the end")
                      << "'; it ends in state hash " << hashOf(actual) << ", expected "
                      << hashOf(expected)
                      << ". If the change is meant to alter the game, re-record with "
                         "tools/record-golden.sh";
    }
    EXPECT_EQ(StateHash(run), expected.back().substr(expected.back().find(' ') + 1));
}

// --- A window run under a virtual X display, driven by real X mouse events. ---

/// The game in a window on `display`, recording into dir/run.rec, its data folder dir/played.
pid_t SpawnRecordedWindowGame(const VirtualDisplay& display, const std::filesystem::path& dir) {
    return Spawn(
        {HOOPHOP_BIN, "--seed", "3", "--data-dir", (dir / "played").string(), "--record",
         (dir / "run.rec").string()},
        {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
        dir / "game.log");
}

/// The analytics of the data folder `data` hold the app event `name`.
bool SawAppEvent(const std::filesystem::path& data, const std::string& name) {
    return ReadBytes(data / "analytics" / "app-events.jsonl").find("\"" + name + "\"") !=
           std::string::npos;
}

/// Ends the recorded window game with SIGTERM and replays its recording headless: the same
/// save, events and state hash, the frame the signal arrived in included.
void ExpectTheReplayAfterSigtermMatches(pid_t game, const std::filesystem::path& dir) {
    kill(game, SIGTERM);
    EXPECT_EQ(WaitFor(game), 128 + SIGTERM);  // the quit at the end of a frame
    const RunResult played{0, ReadBytes(dir / "game.log")};
    ASSERT_FALSE(StateHash(played).empty()) << played.output;
    const RunResult replayed = RunHoophop(Replay(dir / "run.rec", dir / "replayed"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ExpectSameOutcome(OutcomeOf(dir / "replayed"), OutcomeOf(dir / "played"));
    EXPECT_THAT(ReadBytes(dir / "replayed" / "analytics" / "app-events.jsonl"),
                HasSubstr("Level Complete"));
    EXPECT_EQ(StateHash(replayed), StateHash(played));
}

TEST(Replay, AWindowRunPlayedWithAMouseUnderXAndEndedBySigtermReplaysHeadlessTheSame) {
    SKIP_WITHOUT_X();
    const auto dir = FreshFolder("replay-window");
    const VirtualDisplay display(dir / "xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << ReadBytes(dir / "xvfb.log");
    const pid_t game = SpawnRecordedWindowGame(display, dir);
    const auto saw = [&](const std::string& name) { return SawAppEvent(dir / "played", name); };
    // The window is 450 x 800 points; positions below are in its points.
    const std::string window = "--window $(DISPLAY=" + display.Name() +
                               " xdotool search --sync --name 'Hoop Hop' | head -1)";
    ASSERT_TRUE(display.Xdotool("search --sync --name 'Hoop Hop' >/dev/null"))
        << ReadBytes(dir / "game.log");
    ASSERT_TRUE(WaitUntil([&] { return saw("activate_app"); }, 30)) << ReadBytes(dir / "game.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Tap play, then hold the mouse and slide it right: the runner leans and races on.
    // On a loaded machine the menu may still be coming in: tap until the race has started.
    ASSERT_TRUE(PressUntil(
        display, "mousemove " + window + " 225 583 click 1", std::chrono::milliseconds(500),
        [&] { return saw("Level Started"); }, 30))
        << ReadBytes(dir / "game.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(display.Xdotool("mousemove " + window + " 225 304 mousedown 1"));
    // A third of the window's width: a lean of about 33 degrees.
    for (int i = 1; i <= 6; ++i) {
        display.Xdotool("mousemove " + window + " " + std::to_string(225 + 25 * i) + " 304");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(WaitUntil([&] { return saw("Throwing Started"); }, 120))
        << ReadBytes(dir / "game.log");
    display.Xdotool("mouseup 1");
    // Tap the power bar until the throw is made (the bar takes a moment to come up).
    ASSERT_TRUE(PressUntil(
        display, "mousemove " + window + " 225 400 click 1", std::chrono::milliseconds(300),
        [&] { return saw("Level Complete"); }, 30))
        << ReadBytes(dir / "game.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ExpectTheReplayAfterSigtermMatches(game, dir);
}

// No mouse at all: Tab and Return start the race, a held arrow leans, Space stops the bar. The
// recording holds the keys; the headless replay makes the same touches from them.
TEST(Replay, AWindowRunPlayedWithTheKeysUnderXReplaysHeadlessTheSame) {
    SKIP_WITHOUT_X();
    const auto dir = FreshFolder("replay-window-keys");
    const VirtualDisplay display(dir / "xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << ReadBytes(dir / "xvfb.log");
    const pid_t game = SpawnRecordedWindowGame(display, dir);
    const auto saw = [&](const std::string& name) { return SawAppEvent(dir / "played", name); };
    ASSERT_TRUE(display.Xdotool("search --sync --name 'Hoop Hop' windowfocus --sync"))
        << ReadBytes(dir / "game.log");
    ASSERT_TRUE(WaitUntil([&] { return saw("activate_app"); }, 30)) << ReadBytes(dir / "game.log");
    // The menu comes in over a moment; the first Tab goes to the play button once it is up.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(display.Xdotool("key Tab"));
    ASSERT_TRUE(PressUntil(
        display, "key Return", std::chrono::milliseconds(500), [&] { return saw("Level Started"); },
        30))
        << ReadBytes(dir / "game.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Half a width a second for 0.7 s: about the finger's good lean.
    ASSERT_TRUE(display.Xdotool("keydown Right sleep 0.7 keyup Right"));
    ASSERT_TRUE(WaitUntil([&] { return saw("Throwing Started"); }, 120))
        << ReadBytes(dir / "game.log");
    ASSERT_TRUE(PressUntil(
        display, "key space", std::chrono::milliseconds(300), [&] { return saw("Level Complete"); },
        30))
        << ReadBytes(dir / "game.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ExpectTheReplayAfterSigtermMatches(game, dir);
}

TEST(Replay, ARecordingReplayedInAWindowEndsAsItDoesHeadless) {
    SKIP_WITHOUT_X();
    const auto dir = FreshFolder("replay-in-window");
    const VirtualDisplay display(dir / "xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << ReadBytes(dir / "xvfb.log");
    // The golden run's first 300 frames (its header and their lines): play tapped, leaning.
    const std::string golden =
        ReadBytes(std::filesystem::path(HOOP_SOURCE_DIR) / "tests/app/golden/level1-win.rec");
    std::size_t end = 0;
    for (int line = 0; line < 301; ++line)
        end = golden.find('\n', end) + 1;
    std::ofstream(dir / "start.rec", std::ios::binary) << golden.substr(0, end);
    const RunResult headless = RunHoophop(Replay(dir / "start.rec", dir / "headless"));
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    ASSERT_THAT(headless.output, HasSubstr("ended after frame 299 of 300"));
    // Shown at the pace it was played (slower where drawing cannot keep up); it ends with its
    // last frame.
    const pid_t game =
        Spawn({HOOPHOP_BIN, "--input", (dir / "start.rec").string(), "--data-dir",
               (dir / "window").string()},
              {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
              dir / "game.log");
    EXPECT_EQ(WaitFor(game), 0);
    const RunResult window{0, ReadBytes(dir / "game.log")};
    EXPECT_THAT(window.output, HasSubstr("ended after frame 299 of 300"));
    EXPECT_EQ(StateHash(window), StateHash(headless)) << window.output;
    const Outcome shown = OutcomeOf(dir / "window");
    const Outcome replayed = OutcomeOf(dir / "headless");
    EXPECT_THAT(replayed.appEvents, HasSubstr("Level Started"));
    EXPECT_EQ(shown.appEvents, replayed.appEvents);
    EXPECT_EQ(shown.save, replayed.save);
}

TEST(Replay, ARecordingIsSeededOnlyAsAFreshFileNeverThroughALink) {
    const auto dir = FreshFolder("replay-link");
    std::filesystem::create_directories(dir / "played");
    std::ofstream(dir / "played" / "settings.json") << R"({"sound": true, "music": false})";
    ASSERT_EQ(RunHoophop("--headless --seconds 0.5 --data-dir " + (dir / "played").string() +
                         " --record " + (dir / "run.rec").string())
                  .exitCode,
              0);
    // A link left in the fresh folder, pointing out of it.
    std::filesystem::create_directories(dir / "fresh");
    std::filesystem::create_symlink(dir / "outside.json", dir / "fresh" / "settings.json");
    const RunResult replayed = RunHoophop(Replay(dir / "run.rec", dir / "fresh"));
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_THAT(replayed.output, HasSubstr("already holds another settings.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "outside.json"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "fresh" / "settings.json"));

    std::filesystem::remove(dir / "fresh" / "settings.json");
    ASSERT_EQ(RunHoophop(Replay(dir / "run.rec", dir / "fresh")).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "fresh" / "settings.json"), R"({"sound": true, "music": false})");
}

TEST(Replay, ARecordingRefusesToHoldAFileLargerThanItsReaderTakes) {
    const auto dir = FreshFolder("record-large");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json")
        << R"({"pad": ")" << std::string(std::size_t(1) << 20, ' ') << R"("})";
    const RunResult run =
        RunHoophop("--headless --seconds 0.5 --data-dir " + (dir / "data").string() + " --record " +
                   (dir / "run.rec").string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("over the limit of 1 MiB"));
    EXPECT_THAT(run.output, HasSubstr("not recording"));
    EXPECT_FALSE(std::filesystem::exists(dir / "run.rec"));
}

TEST(Replay, StateHashesOfEveryFinishedFrameSurviveAKill) {
    const auto dir = FreshFolder("state-hashes-kill");
    // Kept to real time by --watch, so the run is still going when it is killed.
    const pid_t game = Spawn({HOOPHOP_BIN, "--headless", "--watch", "--seconds", "60", "--data-dir",
                              (dir / "data").string(), "--state-hashes", (dir / "hashes").string()},
                             {}, dir / "game.log");
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadBytes(dir / "game.log").find("scene loaded") != std::string::npos; }, 30));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    const std::string hashes = ReadBytes(dir / "hashes");
    EXPECT_GT(std::count(hashes.begin(), hashes.end(), '\n'), 10) << ReadBytes(dir / "game.log");
    EXPECT_TRUE(hashes.empty() || hashes.back() == '\n') << "a line cut short";
}

}  // namespace
}  // namespace app_test
