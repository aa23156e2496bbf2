/*
 * Compares the JSON lines that the local analytics services write, byte for byte, with the text
 * expected. The table tests make one call in a fresh folder and compare the whole file, so an
 * extra line, a changed key order or a different escape fails. The other tests cover what the game
 * relies on around those lines: no allocation once the files are in use, appending across runs,
 * initialisation that completes inside its own call, and a folder that can't be written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"
#include "services/local_analytics.h"
#include "support/allocation_counter.h"

namespace {

using platform_test::ReadLines;
using platform_test::TempDir;
using services::LocalAppEvents;
using services::LocalGameAnalytics;
using services::ProgressionStatus;

// Each row carries its own call, so one test body serves initialisation, activation and events
// alike.
struct AppEventCase {
    const char* name;
    std::function<void(LocalAppEvents&)> call;
    const char* line;
};

class AppEventLines : public testing::TestWithParam<AppEventCase> {};

TEST_P(AppEventLines, EachCallIsExactlyOneLine) {
    TempDir temp;
    {
        // The inner block destroys the writer before the file is read, so this test checks only
        // the content. That lines reach the disk while the writer is open is checked further down.
        LocalAppEvents events(temp.Path());
        GetParam().call(events);
    }
    EXPECT_EQ(ReadLines(temp.Path() / "app-events.jsonl"),
              std::vector<std::string>{GetParam().line});
}

// Most expected lines are raw strings, where a backslash stands for itself: \" there is two
// characters in the file. The last row is an ordinary literal because it needs real bytes such as
// 0x7f, so its JSON backslashes are doubled.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AppEventLines,
    testing::Values(
        AppEventCase{"Initialize", [](LocalAppEvents& e) { e.Initialize(nullptr); },
                     R"({"type":"initialize"})"},
        AppEventCase{"Activation", [](LocalAppEvents& e) { e.ActivateApp(); },
                     R"({"type":"activate_app"})"},
        AppEventCase{"LevelStarted",
                     [](LocalAppEvents& e) {
                         // With no value to sum, the key is left out of the line instead of being
                         // written as null.
                         e.LogAppEvent("Level Started", std::nullopt, {{"Level", "level7"}});
                     },
                     R"({"type":"event","name":"Level Started","parameters":{"Level":"level7"}})"},
        AppEventCase{"NegativeLevelAsGiven",
                     [](LocalAppEvents& e) {
                         e.LogAppEvent("Level Reset", std::nullopt, {{"Level", "level-3"}});
                     },
                     R"({"type":"event","name":"Level Reset","parameters":{"Level":"level-3"}})"},
        AppEventCase{"ValueToSum",
                     [](LocalAppEvents& e) {
                         e.LogAppEvent("Throwing Started", 2.5, {{"Level", "level1"}});
                     },
                     R"({"type":"event","name":"Throwing Started","value_to_sum":2.5,)"
                     R"("parameters":{"Level":"level1"}})"},
        AppEventCase{"QuotesAreEscaped",
                     [](LocalAppEvents& e) { e.LogAppEvent("Say \"hi\"", std::nullopt, {}); },
                     R"({"type":"event","name":"Say \"hi\"","parameters":{}})"},
        AppEventCase{"BackslashesAreEscaped",
                     [](LocalAppEvents& e) {
                         // The value is four characters: a, a backslash, a quote and b. The
                         // backslash and the quote each gain a backslash of their own, so six
                         // characters reach the file.
                         e.LogAppEvent("Back\\slash", std::nullopt, {{"Level", "a\\\"b"}});
                     },
                     R"({"type":"event","name":"Back\\slash","parameters":{"Level":"a\\\"b"}})"},
        // Control characters as \t or \u00XX, DEL as it is, UTF-8 kept, each broken sequence
        // one U+FFFD; a whole number to sum keeps its ".0".
        AppEventCase{
            "ControlCharactersAndBrokenUtf8",
            [](LocalAppEvents& e) {
                // The byte ff can't begin a UTF-8 character and becomes one U+FFFD. The bytes e2
                // 82 begin a three-byte character whose last byte is absent, and the two together
                // also become just one.
                e.LogAppEvent("tab\there \\ \x7f", 1.0,
                              {{"Level", "caf\xc3\xa9 \xff\x01 \xe2\x82"}});
            },
            "{\"type\":\"event\",\"name\":\"tab\\there \\\\ \x7f\",\"value_to_sum\":1.0,"
            "\"parameters\":{\"Level\":\"caf\xc3\xa9 \xef\xbf\xbd\\u0001 \xef\xbf\xbd\"}}"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct ProgressionCase {
    const char* name;
    ProgressionStatus status;
    // Empty leaves the score key out, while 0 is a real score and is written. The rows Start and
    // CompleteWithNoCoins hold the two apart.
    std::optional<int> score;
    const char* line;
};

class ProgressionLines : public testing::TestWithParam<ProgressionCase> {};

TEST_P(ProgressionLines, EachEventIsExactlyOneLine) {
    TempDir temp;
    {
        LocalGameAnalytics analytics(temp.Path());
        analytics.ProgressionEvent(GetParam().status, "world01", "level12", GetParam().score);
    }
    EXPECT_EQ(ReadLines(temp.Path() / "progression.jsonl"),
              std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    EveryStatus, ProgressionLines,
    testing::Values(
        ProgressionCase{"Start", ProgressionStatus::Start, std::nullopt,
                        R"({"type":"progression","status":"start","progression01":"world01",)"
                        R"("progression02":"level12"})"},
        ProgressionCase{"Complete", ProgressionStatus::Complete, 40,
                        R"({"type":"progression","status":"complete","progression01":"world01",)"
                        R"("progression02":"level12","score":40})"},
        ProgressionCase{"CompleteWithNoCoins", ProgressionStatus::Complete, 0,
                        R"({"type":"progression","status":"complete","progression01":"world01",)"
                        R"("progression02":"level12","score":0})"},
        ProgressionCase{"Fail", ProgressionStatus::Fail, std::nullopt,
                        R"({"type":"progression","status":"fail","progression01":"world01",)"
                        R"("progression02":"level12"})"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LocalAnalytics, AnEventLoggedInPlayAllocatesNothing) {
    TempDir temp;
    LocalAppEvents events(temp.Path());
    LocalGameAnalytics analytics(temp.Path());
    // The file's own buffer is taken at its first line.
    events.Initialize(nullptr);
    // Both services write their first line before the count is taken, so that opening and
    // buffering the files is not charged to the events.
    analytics.Initialize();

    const long before = testing_support::g_Allocations.load();
    events.LogAppEvent("Throwing Started", std::nullopt, {{"Level", "level10"}});
    analytics.ProgressionEvent(ProgressionStatus::Complete, "world01", "level10", 40);
    // The counter only grows, so the test looks at the difference, and does so before ReadLines,
    // which allocates for itself.
    EXPECT_EQ(testing_support::g_Allocations.load() - before, 0);
    EXPECT_EQ(ReadLines(temp.Path() / "app-events.jsonl").back(),
              R"({"type":"event","name":"Throwing Started","parameters":{"Level":"level10"}})");
}

TEST(LocalAnalytics, LaterRunsAppendAndEveryLineIsOnDiskAtOnce) {
    TempDir temp;
    const auto file = temp.Path() / "progression.jsonl";
    {
        LocalGameAnalytics first(temp.Path());
        first.Initialize();
    }
    // Opens the file that the first run left behind. The three lines expected are one
    // initialisation from each run and the start event, so truncating on open would leave two.
    LocalGameAnalytics second(temp.Path());
    second.Initialize();
    second.ProgressionEvent(ProgressionStatus::Start, "world01", "level2");
    // Read while the writer still holds the file open: nothing may sit in a buffer.
    EXPECT_EQ(ReadLines(file).size(), 3u);
}

TEST(LocalAnalytics, InitialisationCompletesAtOnceAndIsWrittenOnce) {
    TempDir temp;
    LocalAppEvents events(temp.Path());
    int completions = 0;
    EXPECT_FALSE(events.IsInitialized());
    // The callback runs before Initialize returns and already sees the service as initialised. The
    // initialize line must be written before the callback is called, or the activation logged in
    // it would come first in the file.
    events.Initialize([&] {
        EXPECT_TRUE(events.IsInitialized());
        ++completions;
        events.ActivateApp();
    });
    // A repeated call still reports completion, so its caller is not left waiting, but it adds no
    // second initialize line.
    events.Initialize([&] { ++completions; });

    EXPECT_EQ(completions, 2);
    EXPECT_EQ(ReadLines(temp.Path() / "app-events.jsonl"),
              (std::vector<std::string>{R"({"type":"initialize"})", R"({"type":"activate_app"})"}));
}

TEST(LocalAnalytics, AFolderThatCannotBeWrittenIsAnErrorAndCallsStillReturn) {
    TempDir temp;
    engine::LogCapture capture;
    // Nobody creates this folder, so neither service can open its file there.
    const auto missing = temp.Path() / "no-such-folder";
    LocalAppEvents events(missing);
    LocalGameAnalytics analytics(missing);
    events.Initialize(nullptr);
    events.LogAppEvent("Level Started", std::nullopt, {{"Level", "level1"}});
    analytics.ProgressionEvent(ProgressionStatus::Fail, "world01", "level1");

    // Each service reports its own file by its full path, so the log tells which output is lost.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, (missing / "app-events.jsonl").string()));
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, (missing / "progression.jsonl").string()));
    // Initialisation counts as done even with nowhere to write, so code that waits for it can go
    // on.
    EXPECT_TRUE(events.IsInitialized());
}

}  // namespace
