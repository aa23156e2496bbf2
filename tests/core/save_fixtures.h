#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Save files written out by hand, and broken variants of them, shared by the reader and the
// store tests so both see the same faults.
namespace save_fixtures {

using Bytes = std::vector<std::uint8_t>;

/// The 70-byte library name, spelled out here rather than taken from the code under test.
inline constexpr std::string_view kLibrary =
    "HoopHop.Scripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The file for level 4, 125 coins, haptics on, byte by byte.
inline Bytes Level4Coins125HapticsOn() {
    Bytes b = {// header: record type, root id 1, header id -1, version 1.0
               0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  //
               0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00,  //
                      // library: record type, id 2, name length 70
               0x0C, 0x02, 0x00, 0x00, 0x00, 0x46};
    b.insert(b.end(), kLibrary.begin(), kLibrary.end());
    const Bytes rest = {
        // class record type, object id 1, "PlayerData"
        0x05, 0x01, 0x00, 0x00, 0x00, 0x0A, 'P', 'l', 'a', 'y', 'e', 'r', 'D', 'a', 't', 'a',
        // three members: "level", "coin", "haptics"
        0x03, 0x00, 0x00, 0x00, 0x05, 'l', 'e', 'v', 'e', 'l', 0x04, 'c', 'o', 'i', 'n',  //
        0x07, 'h', 'a', 'p', 't', 'i', 'c', 's',                                          //
        // all primitive: Int32, Int32, Boolean; library id 2
        0x00, 0x00, 0x00, 0x08, 0x08, 0x01, 0x02, 0x00, 0x00, 0x00,
        // level 4, coin 125, haptics true
        0x04, 0x00, 0x00, 0x00, 0x7D, 0x00, 0x00, 0x00, 0x01,
        // message end
        0x0B};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Offsets into that file, for the broken variants below.
inline constexpr std::size_t kLibraryLengthAt = 22;
inline constexpr std::size_t kClassRecordAt = 93;
inline constexpr std::size_t kMembersAt = 113;  // length byte of "level"
inline constexpr std::size_t kHapticsValueAt = 150;

inline Bytes Set(Bytes b, std::size_t at, std::vector<std::uint8_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        b.at(at + i) = values[i];
    return b;
}

/// Replaces the bytes [from, to) with `with`.
inline Bytes Splice(Bytes b, std::size_t from, std::size_t to, const Bytes& with) {
    b.erase(b.begin() + from, b.begin() + to);
    b.insert(b.begin() + from, with.begin(), with.end());
    return b;
}

inline Bytes Append(Bytes b, const Bytes& tail) {
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

struct BrokenSave {
    std::string name;
    Bytes bytes;
    /// Text the reader's error must contain: the field it names.
    std::string field;
    /// Byte offset the reader must blame.
    std::size_t offset;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const BrokenSave& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<BrokenSave> BrokenSaves() {
    const Bytes good = Level4Coins125HapticsOn();
    const std::size_t nameEnd = kLibraryLengthAt + 1 + kLibrary.size();
    return {
        {"Empty", {}, "empty", 0},
        {"HeaderRecordType", Set(good, 0, {0x01}), "header record type", 0},
        {"RootId", Set(good, 1, {0x02}), "root id", 1},
        {"HeaderId", Set(good, 5, {0x00, 0x00, 0x00, 0x00}), "header id", 5},
        {"MajorVersion", Set(good, 9, {0x02}), "major version", 9},
        {"MinorVersion", Set(good, 13, {0x01}), "minor version", 13},
        {"LibraryRecordType", Set(good, 17, {0x0D}), "library record type", 17},
        {"LibraryId", Set(good, 18, {0x03}), "library id", 18},
        {"EmptyLibraryName", Splice(good, kLibraryLengthAt, nameEnd, {0x00}), "library name",
         kLibraryLengthAt},
        {"AbsurdLibraryNameLength",
         Splice(good, kLibraryLengthAt, kLibraryLengthAt + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "library name", kLibraryLengthAt},
        {"LibraryNameLengthOfSixBytes",
         Splice(good, kLibraryLengthAt, kLibraryLengthAt + 1, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "library name", kLibraryLengthAt},
        {"LibraryNameLengthNotShortest",
         Splice(good, kLibraryLengthAt, kLibraryLengthAt + 1, {0xC6, 0x00}), "library name",
         kLibraryLengthAt},
        {"LibraryNamePastTheEnd",
         Splice(good, kLibraryLengthAt, kLibraryLengthAt + 1, {0xFF, 0x01}), "library name",
         kLibraryLengthAt + 2},
        {"ClassRecordType", Set(good, kClassRecordAt, {0x04}), "class record type", kClassRecordAt},
        {"ObjectId", Set(good, kClassRecordAt + 1, {0x02}), "object id", kClassRecordAt + 1},
        {"ClassName", Set(good, kClassRecordAt + 15, {'b'}), "class name", kClassRecordAt + 5},
        {"ShorterClassName",
         Splice(good, kClassRecordAt + 5, kClassRecordAt + 16,
                {0x06, 'P', 'l', 'a', 'y', 'e', 'r'}),
         "class name", kClassRecordAt + 5},
        {"MemberCount", Set(good, kClassRecordAt + 16, {0x04}), "member count",
         kClassRecordAt + 16},
        {"MemberName", Set(good, kMembersAt + 5, {'k'}), "member name 1", kMembersAt},
        {"MembersSwapped",
         Splice(good, kMembersAt, kMembersAt + 11,
                {0x04, 'c', 'o', 'i', 'n', 0x05, 'l', 'e', 'v', 'e', 'l'}),
         "member name 1", kMembersAt},
        {"MemberNameCase", Set(good, kMembersAt + 12, {'H'}), "member name 3", kMembersAt + 11},
        {"StringMember", Set(good, 133, {0x01}), "binary type of coin", 133},
        {"Int64Coin", Set(good, 136, {0x09}), "primitive type of coin", 136},
        {"Int32Haptics", Set(good, 137, {0x08}), "primitive type of haptics", 137},
        {"ClassLibraryId", Set(good, 138, {0x03}), "class library id", 138},
        {"HapticsByteTwo", Set(good, kHapticsValueAt, {0x02}), "haptics", kHapticsValueAt},
        {"HapticsByteFF", Set(good, kHapticsValueAt, {0xFF}), "haptics", kHapticsValueAt},
        {"EndRecordType", Set(good, 151, {0x0A}), "end record", 151},
        {"TrailingByte", Append(good, {0x00}), "after the end", 152},
        {"TwoRecords", Append(good, good), "after the end", 152},
        {"TooLarge", Append(good, Bytes(5000, 0)), "over the limit", 0},
    };
}

}  // namespace save_fixtures
