/*
 * Loads game settings from JSON files and starts the local attribution service with good and
 * malformed tokens. A table drives the parameterised test: each case puts its text, if it has one,
 * into a fresh temporary folder, loads it, and expects either the token or an empty result with an
 * error in the log. Each log capture is created before the call whose lines it has to catch.
 */
#include "services/game_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/log/log.h"
#include "engine/platform/temp_dir.h"
#include "services/attribution_service.h"

namespace {

using engine::LogLevel;
using platform_test::TempDir;
using services::AttributionConfig;
using services::LoadGameSettings;
using services::LocalAttribution;

struct SettingsCase {
    const char* name;
    std::optional<std::string> text;   // nullopt: no file at all
    std::optional<std::string> token;  // nullopt: the load must fail
    // Not read when a token is expected, because the test returns before reaching it.
    const char* errorMentions;         // besides the file name
};

class SettingsFile : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, ReadsAGoodTokenAndNamesFileAndFieldOtherwise) {
    const SettingsCase& c = GetParam();
    TempDir temp;
    const auto path = temp.Path() / "settings.json";
    // An empty text still creates a file, so EmptyFile exercises the JSON parser while MissingFile
    // exercises the failed read.
    if (c.text) platform_test::WriteFile(path, *c.text);
    engine::LogCapture capture;

    auto settings = LoadGameSettings(path);

    if (c.token) {
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->attributionAppToken, *c.token);
        EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
        return;
    }
    EXPECT_FALSE(settings);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.errorMentions));
}

// The token goes in unescaped, so a quote or backslash in it would change the JSON itself.
std::string WithToken(const std::string& token) {
    return R"({"attribution": {"app_token": ")" + token + R"("}})";
}

// Positions in the messages count from 1: in hh4rc7B2n9qe the B is character 7. NonAscii has ten
// ASCII characters and one two-byte UTF-8 letter, so it is twelve bytes long and a byte count
// alone would let it pass. The case names become part of the test names, so they must be unique
// and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFile,
    testing::Values(
        SettingsCase{"Good", WithToken("hh4rc7b2n9qe"), "hh4rc7b2n9qe", ""},
        SettingsCase{"AllDigits", WithToken("012345678901"), "012345678901", ""},
        SettingsCase{"ElevenCharacters", WithToken("hh4rc7b2n9q"), std::nullopt,
                     "11 characters, not 12"},
        SettingsCase{"ThirteenCharacters", WithToken("hh4rc7b2n9qex"), std::nullopt,
                     "13 characters, not 12"},
        SettingsCase{"Uppercase", WithToken("hh4rc7B2n9qe"), std::nullopt, "character 7"},
        SettingsCase{"Symbol", WithToken("hh4rc7b2n9q-"), std::nullopt, "character 12"},
        SettingsCase{"Space", WithToken("hh4rc7 2n9qe"), std::nullopt, "character 7"},
        SettingsCase{"NonAscii", WithToken("hh4rc7b2n9\xc3\xa9"), std::nullopt,
                     "attribution.app_token"},
        SettingsCase{"MissingFile", std::nullopt, std::nullopt, "cannot be read"},
        SettingsCase{"BrokenJson", R"({"attribution": {"app_token": "hh4rc7b2n9qe")", std::nullopt,
                     "not valid JSON"},
        SettingsCase{"EmptyFile", "", std::nullopt, "not valid JSON"},
        SettingsCase{"NotAnObject", "[1, 2]", std::nullopt, "top level"},
        SettingsCase{"NoAttribution", R"({"other": 1})", std::nullopt, "field attribution"},
        SettingsCase{"NoToken", R"({"attribution": {}})", std::nullopt,
                     "field attribution.app_token"},
        SettingsCase{"TokenNotAString", R"({"attribution": {"app_token": 123456789012}})",
                     std::nullopt, "not a string"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SettingsFile, AFifoInItsPlaceIsRefusedWithoutWaitingForAWriter) {
    TempDir temp;
    const auto path = temp.Path() / "settings.json";
    // A plain blocking open for reading waits on a FIFO until a writer appears. None ever does
    // here, so a loader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    engine::LogCapture capture;
    EXPECT_FALSE(LoadGameSettings(path));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, path.string() + ": cannot be read: it is a FIFO"));
}

TEST(SettingsFile, TheShippedSettingsHoldAUsableToken) {
    engine::LogCapture capture;
    auto settings =
        LoadGameSettings(std::filesystem::path(HOOP_SOURCE_DIR) / "assets/settings.json");
    // The last log line explains a failed load; the check for an empty log keeps back() from being
    // called on nothing.
    ASSERT_TRUE(settings) << (capture.Lines().empty() ? "" : capture.Lines().back().text);
    EXPECT_TRUE(services::CheckAttributionToken(settings->attributionAppToken).empty());
}

TEST(LocalAttribution, AMalformedTokenLeavesItOffWithAnError) {
    for (const char* token : {"", "short", "hh4rc7b2n9qeX", "HH4RC7B2N9QE"}) {
        // A fresh capture per token, so an error logged for one cannot satisfy the check for the
        // next.
        engine::LogCapture capture;
        LocalAttribution attribution;
        attribution.Start(AttributionConfig{token});
        EXPECT_FALSE(attribution.IsRunning()) << token;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "stays off")) << token;
    }
}

TEST(LocalAttribution, AGoodTokenStartsItOnceOnly) {
    engine::LogCapture capture;
    LocalAttribution attribution;
    attribution.Start(AttributionConfig{"hh4rc7b2n9qe"});
    EXPECT_TRUE(attribution.IsRunning());
    // Started is not sent: the line must not read as if data left the machine.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "nothing leaves this machine"));
    // The second token is malformed on purpose: a repeated start yields the warning, not a token
    // error, and leaves the service running.
    attribution.Start(AttributionConfig{"bad"});
    EXPECT_TRUE(attribution.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already started"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

}  // namespace
