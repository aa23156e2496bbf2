// The help as a player reads it in a terminal and help2man turns it into the manual page: the
// usage line first, every option the parser takes named with its argument, no line past 80
// columns, the environment and the exit codes last; and a usage error that says whose it is.
#include "app/help_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "run_hoophop.h"

namespace app_test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Help, IsWhatTheProgramPrintsBeginningWithTheUsageLine) {
    const RunResult run = RunHoophop("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, app::HelpText());
    EXPECT_THAT(std::string(app::HelpText()), StartsWith("Usage: hoophop [OPTION]...\n"));
}

TEST(Help, FitsEightyColumnsAndEndsWithTheEnvironmentThenTheExitCodes) {
    std::vector<std::string> headings;
    for (const std::string& line : Lines(app::HelpText())) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        if (!line.empty() && line.back() == ':' && line[0] != ' ') headings.push_back(line);
    }
    ASSERT_GE(headings.size(), 2u);
    EXPECT_EQ(headings[headings.size() - 2], "Environment:");
    EXPECT_EQ(headings.back(), "Exit status:");
    const std::string text(app::HelpText());
    const std::string environment = text.substr(text.find("\nEnvironment:"));
    for (const char* variable : {"HOOPHOP_DATA_DIR", "HOOPHOP_CONTENT_DIR", "HOOPHOP_FONT_DIR"})
        EXPECT_THAT(environment, HasSubstr(variable));
    for (const char* code : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  128+N "})
        EXPECT_THAT(environment, HasSubstr(code));
}

// Each option's line: its name, then its argument in capitals (DIR, FILE, WxH, N, S...) when it
// takes one. An option the parser gained without a line here, or a line for one it lost, fails.
TEST(Help, NamesEveryOptionTheParserTakesWithItsArgument) {
    const std::regex optionLine(
        R"(^  (?:-h, |    )(--[a-z-]+)((?: \[?[A-Z][A-Za-z]*\]?(?:\.\.\.)?)?))");
    std::map<std::string, std::string> described;  // name -> argument shown
    for (const std::string& line : Lines(app::HelpText())) {
        std::smatch match;
        if (std::regex_search(line, match, optionLine)) described[match[1]] = match[2];
    }
    for (const app::OptionName& option : app::OptionNames()) {
        SCOPED_TRACE(option.name);
        const auto it = described.find(option.name);
        ASSERT_NE(it, described.end()) << "the help has no line for it";
        EXPECT_EQ(!it->second.empty(), option.takesValue)
            << "argument shown: '" << it->second << "'";
        described.erase(it);
    }
    EXPECT_TRUE(described.empty())
        << "the help names an option the parser does not take: " << described.begin()->first;
}

TEST(Help, AUsageErrorBeginsWithTheProgramsNameAndPointsToTheHelp) {
    const RunResult run = RunHoophop("--seed many");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, StartsWith("hoophop: "));
    EXPECT_THAT(run.output, HasSubstr("--seed"));
    EXPECT_THAT(run.output, HasSubstr("Try 'hoophop --help' for more information."));
}

}  // namespace
}  // namespace app_test
