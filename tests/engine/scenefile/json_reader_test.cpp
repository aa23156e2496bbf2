/*
 * Feeds JSON text to ReadJson and checks both results: the tree written into the JsonValue passed
 * in, and the returned list of errors, which is empty for well-formed text. Lines count from 1, so
 * the newlines in the texts matter. Some tests expect one error from a short broken text; others
 * check how reading goes on after an error and where it stops.
 */
#include "engine/scenefile/json_reader.h"

#include <gmock/gmock.h>

namespace engine::scenefile {
namespace {

TEST(JsonReaderTest, ReadsCommentsLinesAndEscapes) {
    JsonValue v;
    const auto errors = ReadJson(
        "\xEF\xBB\xBF// heading\n"
        "{\n"
        "  \"a\": 1, /* inline\n still a comment */ \"b\": [true, null,\n"
        "  -2.5e1],\n"
        "  \"s\": \"tab\\t\\u00e9\\ud83c\\udfc0\\/\"\n"
        "}",
        v);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    ASSERT_TRUE(v.IsObject());
    EXPECT_EQ(v.line, 2);
    ASSERT_EQ(v.members.size(), 3u);
    EXPECT_EQ(v.members[0].key, "a");
    EXPECT_TRUE(v.Find("a")->integer);
    EXPECT_EQ(v.Find("a")->line, 3);
    const JsonValue& b = *v.Find("b");
    EXPECT_EQ(b.line, 4);
    ASSERT_EQ(b.items.size(), 3u);
    EXPECT_TRUE(b.items[0].boolean);
    EXPECT_TRUE(b.items[1].IsNull());
    EXPECT_EQ(b.items[2].number, -25.0);
    // The value is the whole number -25, yet the flag stays unset for a number written with a
    // fraction and an exponent.
    EXPECT_FALSE(b.items[2].integer);
    EXPECT_EQ(b.items[2].line, 5);
    EXPECT_EQ(v.Find("s")->text, "tab\t\xc3\xa9\xf0\x9f\x8f\x80/");
    EXPECT_EQ(v.Find("missing"), nullptr);
}

struct BadText {
    const char* text;
    int line;
    const char* message;
};

class JsonReaderErrorTest : public testing::TestWithParam<BadText> {};

TEST_P(JsonReaderErrorTest, ReportsTheLineAndProblem) {
    JsonValue v;
    const auto errors = ReadJson(GetParam().text, v);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, GetParam().line);
    EXPECT_EQ(errors[0].message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderErrorTest,
    testing::Values(
        BadText{"", 1, "the file is empty"},
        BadText{"  // only a comment\n", 2, "the file is empty"},
        BadText{"{\"a\": 1,\n}", 2, "expected a \"key\" in quotes"},
        BadText{"[1, 2", 1, "a list is never closed with ']'"},
        BadText{"{\"a\" 1}", 1, "expected ':' after a key"},
        BadText{"[1 2]", 1, "expected ',' or ']' after a list item"},
        BadText{"{\"a\": 1 \"b\": 2}", 1, "expected ',' or '}' after a member"},
        BadText{"[01]", 1, "expected ',' or ']' after a list item"},
        BadText{"[1.]", 1, "a number needs a digit after '.'"},
        BadText{"[-]", 1, "a number needs a digit"}, BadText{"[1e400]", 1, "a number is too large"},
        BadText{"[\x01]", 1,
                "unexpected character (a value is a number, a \"string\", true, false, null, a "
                "[list] or an {object})"},
        BadText{"[tru]", 1,
                "unexpected character (a value is a number, a \"string\", true, false, null, a "
                "[list] or an {object})"},
        BadText{"[\"a\n\"]", 1, "a string is never closed with '\"' on its line"},
        BadText{"[\"\\x\"]", 1, "unknown escape '\\x' in a string"},
        BadText{"[\"\\ud800\"]", 1, "a \\u escape is half of a surrogate pair"},
        BadText{"[\"\\u12g4\"]", 1, "a \\u escape needs four hex digits"},
        BadText{"[\"\xc3\"]", 1, "the text is not valid UTF-8"},
        BadText{"[\"\xc0\xaf\"]", 1, "the text is not valid UTF-8"},
        BadText{"[\"\xed\xa0\x80\"]", 1, "the text is not valid UTF-8"},
        BadText{"{} {}", 1, "unexpected text after the end of the document"},
        BadText{"[1] /", 1, "a lone '/' (comments are // or /* */)"},
        BadText{"[1]\n/* open", 2, "a /* comment is never closed"}));

TEST(JsonReaderTest, ReadsOnPastASyntaxErrorToReportTheNextOnes) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> errors;  // line, message
    };
    // The comma inside the string with the bad \x must not pass for a separator, or more errors
    // than these four would follow.
    const Case cases[] = {
        {"{\"a\": 1 \"b\": 2, \"c\": tru,\n \"d\": [1 2], \"e\": \"\\x, \", \"f\": 3}",
         {{1, "expected ',' or '}' after a member"},
          {1,
           "unexpected character (a value is a number, a \"string\", true, false, null, a "
           "[list] or an {object})"},
          {2, "expected ',' or ']' after a list item"},
          {2, "unknown escape '\\x' in a string"}}},
        // A bracket of the wrong kind leaves nothing to read on in.
        {"{\"a\": [1, 2}, \"b\": x}", {{1, "expected ',' or ']' after a list item"}}},
        {"[1 2, 3 4,\n5 6]",
         {{1, "expected ',' or ']' after a list item"},
          {1, "expected ',' or ']' after a list item"},
          {2, "expected ',' or ']' after a list item"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        std::vector<std::pair<int, std::string>> got;
        for (const auto& e : ReadJson(c.text, v))
            got.emplace_back(e.line, e.message);
        EXPECT_EQ(got, c.errors);
    }
}

TEST(JsonReaderTest, StopsReadingOnAfterTwentyErrors) {
    std::string text = "[";
    // Each round leaves out one comma, so the text holds 100 mistakes, of which 20 are reported.
    for (int i = 0; i < 100; ++i)
        text += "1 2, ";
    text += "0]";
    JsonValue v;
    EXPECT_EQ(ReadJson(text, v).size(), 20u);
}

TEST(JsonReaderTest, DuplicateKeysAreReportedAtEveryLevelAndReadingGoesOn) {
    JsonValue v;
    const auto errors = ReadJson("{\"a\": {\"x\": 1, \"x\": 2},\n \"a\": 3, \"b\": 4}", v);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 1);
    // The error's own line is that of the repeated key, while the message gives the line of the
    // first. The inner "x" comes first because its object is read before the second "a".
    EXPECT_EQ(errors[0].message, "duplicate key \"x\" (first on line 1)");
    EXPECT_EQ(errors[1].line, 2);
    EXPECT_EQ(errors[1].message, "duplicate key \"a\" (first on line 1)");
    EXPECT_NE(v.Find("b"), nullptr);
}

TEST(JsonReaderTest, RefusesNestingBeyondTheLimitWithoutOverflowingTheStack) {
    JsonValue v;
    // None of these lists is closed either, but the depth error must be the only one.
    const std::string deep(100000, '[');
    const auto errors = ReadJson(deep, v);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message, testing::HasSubstr("nested deeper than"));
    const std::string fine =
        std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
    EXPECT_TRUE(ReadJson(fine, v).empty());
}

}  // namespace
}  // namespace engine::scenefile
