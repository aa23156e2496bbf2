/*
 * Pins the save format down to the byte and checks that the reader refuses damaged files.
 * WriteSaveFile turns a PlayerData into bytes, with a library name of variable length inside;
 * ReadSaveFile returns the data and that name, or an error with the offset where reading failed.
 * Writer and reader are each compared with hand-written bytes, because a round trip alone would
 * miss a mistake that both share. Round trips then cover the limits, and the broken and shortened
 * files cover refusal.
 */
#include "core/save_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "core/save_fixtures.h"

namespace {

using game::PlayerData;
using game::ReadSaveFile;
using game::WriteSaveFile;
using save_fixtures::Bytes;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(SaveFileWriter, WritesTheFileByteForByte) {
    const Bytes written = WriteSaveFile(PlayerData{4, 125, true});
    const Bytes expected = save_fixtures::Level4Coins125HapticsOn();
    // The size is asserted first, so a wrong length stops the test before the long byte
    // comparison.
    ASSERT_EQ(written.size(), 152u);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), game::kSaveFileBytes);
}

TEST(SaveFileWriter, KeepsTheFieldsInDeclarationOrder) {
    // Distinct bytes in every position show a swapped or byte-reversed field.
    const Bytes b = WriteSaveFile(PlayerData{0x04030201, 0x08070605, false});
    // The file ends with level, coin and haptics, 4 + 4 + 1 bytes, and a closing 0x0B. Integers
    // are stored lowest byte first, so 0x04030201 becomes 01 02 03 04.
    const Bytes values(b.end() - 10, b.end());
    EXPECT_EQ(values, (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x0B}));
}

// Each byte carries seven bits, lowest group first, and its high bit says that another byte
// follows. 300 is 2 * 128 + 44, so the first byte is 44 + 128 = 0xAC and the second is 0x02. One
// byte is enough up to 127.
TEST(SaveFileWriter, EncodesTheLibraryNameLengthInSevenBitGroups) {
    const struct {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {1, {0x01}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {1024, {0x80, 0x08}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Bytes b = WriteSaveFile(PlayerData{}, std::string(c.length, 'x'));
        // Everything except the name and its prefix takes 81 bytes. The usual 152-byte file
        // therefore has a one-byte prefix and a 70-byte name.
        EXPECT_EQ(b.size(), 81 + c.prefix.size() + c.length);
        // The prefix starts at offset 22, right before the name, so whatever comes after the name
        // shifts with its length.
        EXPECT_EQ(Bytes(b.begin() + 22, b.begin() + 22 + c.prefix.size()), c.prefix);
    }
}

TEST(SaveFileReader, ReadsTheHandWrittenFile) {
    const game::SaveFileRead read = ReadSaveFile(save_fixtures::Level4Coins125HapticsOn());
    // Stops with the reader's own message, since the data means nothing after a failed read.
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.data, (PlayerData{4, 125, true}));
    EXPECT_EQ(read.libraryName, save_fixtures::kLibrary);
}

TEST(SaveFileReader, RoundTripsTheInt32LimitsAndBothBooleans) {
    // Limits and -1 show that the sign bit survives, and mixed pairs show that level and coin
    // aren't swapped.
    const std::tuple<std::int32_t, std::int32_t> values[] = {
        {kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}, {0, -1}, {-1, 0}, {1, 100},
    };
    for (const auto& [level, coin] : values) {
        for (const bool haptics : {false, true}) {
            const PlayerData data{level, coin, haptics};
            SCOPED_TRACE(testing::Message() << level << " " << coin << " " << haptics);
            const game::SaveFileRead read = ReadSaveFile(WriteSaveFile(data));
            ASSERT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.data, data);
        }
    }
}

TEST(SaveFileReader, AcceptsAnyLibraryNameOfSaneLength) {
    // The lengths include both sides of the step from a one-byte to a two-byte prefix, and the
    // longest name accepted.
    for (const std::size_t length : {1u, 15u, 127u, 128u, 1024u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const game::SaveFileRead read = ReadSaveFile(WriteSaveFile(PlayerData{2, 3, true}, name));
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.libraryName, name);
        EXPECT_EQ(read.data, (PlayerData{2, 3, true}));
    }
    // The writer doesn't enforce the limit and produces a file with a 1025-byte name; it is the
    // reader that refuses it.
    const game::SaveFileRead tooLong =
        ReadSaveFile(WriteSaveFile(PlayerData{}, std::string(1025, 'n')));
    EXPECT_FALSE(tooLong.ok);
    EXPECT_NE(tooLong.error.find("library name"), std::string::npos) << tooLong.error;
}

class SaveFileReaderBroken : public testing::TestWithParam<save_fixtures::BrokenSave> {};

// Each broken file carries the field name that the message must contain and the exact offset to be
// reported, so a refusal for some other reason fails the test.
TEST_P(SaveFileReaderBroken, RefusesTheFileNamingTheField) {
    const save_fixtures::BrokenSave& c = GetParam();
    const game::SaveFileRead read = ReadSaveFile(c.bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(c.field), std::string::npos) << read.error;
    EXPECT_EQ(read.errorOffset, c.offset) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFileReaderBroken,
                         testing::ValuesIn(save_fixtures::BrokenSaves()),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(SaveFileReader, RefusesTheFileCutAtEveryLength) {
    const Bytes good = save_fixtures::Level4Coins125HapticsOn();
    // Starts at 0, the empty file, and stops one byte short of the whole, so even a missing last
    // byte must be noticed.
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        const game::SaveFileRead read = ReadSaveFile(std::span(good.data(), length));
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.error.empty());
        // The offset may equal the length, which is the point where the bytes ran out, but must
        // not lie beyond it.
        EXPECT_LE(read.errorOffset, length);
    }
}

}  // namespace
