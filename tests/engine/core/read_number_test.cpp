/*
 * Runs ReadNumber and ReadNumberByStrtod over the same texts and holds both to one answer: the
 * same value, error code and stopping point. Rows of Case go to Check, which calls a reader on the
 * bounds of the text and compares what comes back according to the expected outcome. Each reader
 * arrives wrapped in a lambda whose last parameter fixes the number type, so one Check serves
 * double and float.
 */
#include "engine/core/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace {

enum class Read { Ok, Nothing, OutOfRange };

struct Case {
    std::string_view text;
    Read outcome;
    double value;  // when Ok; NaN for a NaN
    // Characters consumed, counted from the start of the text. A number out of range is still
    // consumed whole ("1e400" gives 5), while a text with no number gives 0.
    std::size_t used;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What from_chars reads, and so what the strtod reader must read the same way: where each
// number ends matters as much as its value, since the scene and rig readers go on from there.
constexpr Case kDoubles[] = {
    {"0", Read::Ok, 0.0, 1},
    {"-12.5,", Read::Ok, -12.5, 5},
    {".5]", Read::Ok, 0.5, 2},
    {"5.", Read::Ok, 5.0, 2},
    {"1e3x", Read::Ok, 1000.0, 3},
    {"2.5E-2", Read::Ok, 0.025, 6},
    {"1e", Read::Ok, 1.0, 1},
    {"1e+", Read::Ok, 1.0, 1},
    {"0.1", Read::Ok, 0.1, 3},
    {"123456789012345678901234567890", Read::Ok, 1.2345678901234568e29, 30},
    {"inf", Read::Ok, kInf, 3},
    {"-Infinity!", Read::Ok, -kInf, 9},
    {"nan(x1)", Read::Ok, kNaN, 7},
    {"nan(", Read::Ok, kNaN, 3},
    {"0x1p3", Read::Ok, 0.0, 1},
    {"", Read::Nothing, 0, 0},
    {"-", Read::Nothing, 0, 0},
    {".", Read::Nothing, 0, 0},
    {"+1", Read::Nothing, 0, 0},
    {" 1", Read::Nothing, 0, 0},
    {"e5", Read::Nothing, 0, 0},
    {"1e400", Read::OutOfRange, 0, 5},
    {"-1e400", Read::OutOfRange, 0, 6},
    {"1e-400", Read::OutOfRange, 0, 6},
};

// The expected value is passed apart from c.value so that a float test can supply a true float
// instead of a narrowed double.
template <typename T, typename Reader>
void Check(const Case& c, T expected, Reader reader, const char* name) {
    SCOPED_TRACE(testing::Message() << name << " reading \"" << c.text << "\"");
    // No row expects -7, so finding it afterwards proves that a failed read left the output alone.
    T value = T(-7);
    const char* first = c.text.data();
    const auto [ptr, ec] = reader(first, first + c.text.size(), value);
    EXPECT_EQ(static_cast<std::size_t>(ptr - first), c.used);
    switch (c.outcome) {
        case Read::Ok:
            EXPECT_EQ(ec, std::errc());
            // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct read.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(value));
            } else {
                EXPECT_EQ(value, expected);
            }
            break;
        case Read::Nothing:
            EXPECT_EQ(ec, std::errc::invalid_argument);
            EXPECT_EQ(value, T(-7));
            break;
        case Read::OutOfRange:
            EXPECT_EQ(ec, std::errc::result_out_of_range);
            EXPECT_EQ(value, T(-7));
            break;
    }
}

TEST(ReadNumber, BothReadersReadADoubleAsFromCharsDoes) {
    for (const Case& c : kDoubles) {
        Check(
            c, c.value,
            [](const char* f, const char* l, double& v) { return engine::ReadNumber(f, l, v); },
            "ReadNumber");
        Check(
            c, c.value,
            [](const char* f, const char* l, double& v) {
                return engine::ReadNumberByStrtod(f, l, v);
            },
            "ReadNumberByStrtod");
    }
}

TEST(ReadNumber, AFloatIsRoundedOnceAndHasItsOwnRange) {
    // 0.1f straight from the text, not 0.1 rounded to a double and again to a float; a double's
    // huge value is past a float's.
    const Case floats[] = {
        {"0.1", Read::Ok, 0.0, 3},
        {"3.4028235e38", Read::Ok, 0.0, 12},
        {"1e39", Read::OutOfRange, 0, 4},
        {"1.00000005960464477539062500001", Read::Ok, 0.0, 31},
    };
    // Matched to floats by index; the value column there is not used. The last text lies just
    // above the midpoint between 1 and the next float. Rounded to a double first, it would land on
    // the midpoint and then go to 1.0f; a single rounding gives 1.00000012f.
    const float expected[] = {0.1f, 3.4028235e38f, 0.0f, 1.00000012f};
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        Check(
            floats[i], expected[i],
            [](const char* f, const char* l, float& v) { return engine::ReadNumber(f, l, v); },
            "ReadNumber");
        Check(
            floats[i], expected[i],
            [](const char* f, const char* l, float& v) {
                return engine::ReadNumberByStrtod(f, l, v);
            },
            "ReadNumberByStrtod");
    }
}

}  // namespace
