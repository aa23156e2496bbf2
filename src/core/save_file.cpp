/*
 * Turns a PlayerData into the bytes of a save file and back, as one fixed sequence: header,
 * library, class description, three values, end mark. WriteSaveFileInto emits it through Writer;
 * ReadSaveFile walks the same sequence through Reader, demanding each constant and taking only the
 * library name and the three values from the input. The two functions must stay in step, and a
 * change to the constants or the order makes existing saves unreadable.
 */
#include "core/save_file.h"

#include <fmt/format.h>

#include <array>

namespace game {
namespace {

// Record and type codes of the binary serialization stream; only the ones a save uses.
constexpr std::uint8_t kSerializationHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
constexpr std::uint8_t kBinaryTypePrimitive = 0x00;
constexpr std::uint8_t kPrimitiveBoolean = 0x01;
constexpr std::uint8_t kPrimitiveInt32 = 0x08;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kNoHeaders = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
// Written twice, in the library record and again just before the values, where it ties the class
// to that library.
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kObjectId = 1;

constexpr std::string_view kClassName = "PlayerData";

// One entry of the class description. Names and type codes are looped over from kMembers, but the
// values are written and read by hand, so a new member needs changes in both places.
struct Member {
    std::string_view name;
    std::uint8_t primitive;
};
// Stored in the declaration order of PlayerData.
constexpr std::array<Member, 3> kMembers{{
    {"level", kPrimitiveInt32},
    {"coin", kPrimitiveInt32},
    {"haptics", kPrimitiveBoolean},
}};

// Appends to a vector it only refers to, so the vector must outlive the writer.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_Out(out) {}

    void Byte(std::uint8_t b) { m_Out.push_back(b); }
    // Low byte first whatever the host's byte order: 300 (0x012C) becomes 2C 01 00 00, and -1
    // becomes FF FF FF FF.
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(u >> shift));
    }
    void String(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        // Seven bits go in each byte, low bits first, with the top bit set while more follow: a
        // length of 300 gives AC, then 300 >> 7 = 2 gives 02.
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        m_Out.insert(m_Out.end(), s.begin(), s.end());
    }

private:
    std::vector<std::uint8_t>& m_Out;
};

// Walks the input front to back; the first mismatch is kept with its offset and every later
// step becomes a no-op, so the parse reads as a straight list of expectations.
class Reader {
public:
    // Holds a view, so the bytes must outlive the reader and the string views that String returns.
    explicit Reader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    // The message doubles as the failure flag, so Fail must not be given an empty one.
    bool Failed() const { return !m_Error.empty(); }
    const std::string& Error() const { return m_Error; }
    std::size_t ErrorOffset() const { return m_ErrorOffset; }
    std::size_t Offset() const { return m_Offset; }
    bool AtEnd() const { return m_Offset == m_Bytes.size(); }

    void Fail(std::size_t offset, std::string message) {
        if (Failed()) return;
        m_Error = std::move(message);
        m_ErrorOffset = offset;
    }

    bool Take(std::size_t count, std::string_view field, std::span<const std::uint8_t>& out) {
        if (Failed()) return false;
        // m_Offset never passes the size, so this subtraction cannot wrap, whereas m_Offset +
        // count could for a huge count.
        if (m_Bytes.size() - m_Offset < count) {
            Fail(m_Offset, fmt::format("{}: file ends after {} bytes", field, m_Bytes.size()));
            return false;
        }
        out = m_Bytes.subspan(m_Offset, count);
        m_Offset += count;
        return true;
    }

    // Gives 0 on failure, which is also a legal byte; only Failed tells the two apart. Int32 does
    // the same.
    std::uint8_t Byte(std::string_view field) {
        std::span<const std::uint8_t> b;
        return Take(1, field, b) ? b[0] : 0;
    }

    std::int32_t Int32(std::string_view field) {
        std::span<const std::uint8_t> b;
        if (!Take(4, field, b)) return 0;
        // Each byte is widened to unsigned before its shift; as an int, a byte of 0x80 or more
        // shifted by 24 would run into the sign bit.
        const std::uint32_t u = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        return static_cast<std::int32_t>(u);
    }

    void ExpectByte(std::string_view field, std::uint8_t expected) {
        // Taken before the read, so a mismatch is reported at the start of the field, not after
        // it.
        const std::size_t at = m_Offset;
        const std::uint8_t got = Byte(field);
        if (!Failed() && got != expected)
            Fail(at, fmt::format("{}: expected 0x{:02X}, found 0x{:02X}", field, expected, got));
    }

    void ExpectInt32(std::string_view field, std::int32_t expected) {
        const std::size_t at = m_Offset;
        const std::int32_t got = Int32(field);
        if (!Failed() && got != expected)
            Fail(at, fmt::format("{}: expected {}, found {}", field, expected, got));
    }

    // A length-prefixed string: 1 to 5 bytes of length, 7 bits each, low bits first. Only the
    // shortest encoding is accepted, so every stream we take back is the one we would write.
    std::string_view String(std::string_view field, std::size_t maxLength) {
        const std::size_t at = m_Offset;
        // Five groups of 7 bits make 35, more than 32 bits hold, so the wider type lets the limit
        // test below see the true length.
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = Byte(field);
            if (Failed()) return {};
            length |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) {
                // A final 0 after other bytes adds nothing: 85 00 means 5, just as 05 does. A lone
                // 00 is a proper length of 0.
                if (i > 0 && b == 0) {
                    Fail(at, fmt::format("{}: length is not in its shortest form", field));
                    return {};
                }
                break;
            }
            if (i == 4) {
                Fail(at, fmt::format("{}: length runs past 5 bytes", field));
                return {};
            }
        }
        // Tested before the text is taken, so an overlong string is reported at its length prefix
        // and not as a file that ends early.
        if (length > maxLength) {
            Fail(at,
                 fmt::format("{}: length {} is over the limit of {}", field, length, maxLength));
            return {};
        }
        std::span<const std::uint8_t> text;
        if (!Take(static_cast<std::size_t>(length), field, text)) return {};
        return {reinterpret_cast<const char*>(text.data()), text.size()};
    }

    void ExpectString(std::string_view field, std::string_view expected) {
        const std::size_t at = m_Offset;
        // With the expected size as the limit, a longer string fails on its length and the
        // comparison catches the rest.
        const std::string_view got = String(field, expected.size());
        if (!Failed() && got != expected)
            Fail(at, fmt::format("{}: expected \"{}\", found \"{}\"", field, expected, got));
    }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Offset = 0;
    std::string m_Error;
    std::size_t m_ErrorOffset = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteSaveFile(const PlayerData& data, std::string_view libraryName) {
    std::vector<std::uint8_t> out;
    WriteSaveFileInto(out, data, libraryName);
    return out;
}

// Clearing keeps the vector's capacity, so a caller that passes the same one again can save
// without a new allocation.
void WriteSaveFileInto(std::vector<std::uint8_t>& out, const PlayerData& data,
                       std::string_view libraryName) {
    out.clear();
    // Swaps the length of kSaveLibraryName for this name's, with 4 spare bytes because a length
    // prefix can grow from 1 byte to 5. It only reserves, so a low estimate costs a reallocation
    // and no data.
    out.reserve(kSaveFileBytes - kSaveLibraryName.size() + libraryName.size() + 4);
    Writer w(out);

    w.Byte(kSerializationHeader);
    w.Int32(kRootId);
    w.Int32(kNoHeaders);
    w.Int32(kMajorVersion);
    w.Int32(kMinorVersion);

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(libraryName);

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kObjectId);
    w.String(kClassName);
    w.Int32(static_cast<std::int32_t>(kMembers.size()));
    // Three passes rather than one, because the description is grouped: all names, then all binary
    // types, then all primitive types. ReadSaveFile expects the same grouping.
    for (const Member& m : kMembers)
        w.String(m.name);
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        w.Byte(kBinaryTypePrimitive);
    for (const Member& m : kMembers)
        w.Byte(m.primitive);
    w.Int32(kLibraryId);
    // The values carry no names or tags, so their order alone says which is which and must match
    // kMembers.
    w.Int32(data.level);
    w.Int32(data.coin);
    w.Byte(data.haptics ? 1 : 0);

    w.Byte(kMessageEnd);
}

SaveFileRead ReadSaveFile(std::span<const std::uint8_t> bytes) {
    SaveFileRead result;
    // Caught here for a clearer message; the reader would report a header byte that is cut off.
    if (bytes.empty()) {
        result.error = "file is empty";
        return result;
    }
    if (bytes.size() > kMaxSaveFileBytes) {
        result.error =
            fmt::format("file is {} bytes, over the limit of {}", bytes.size(), kMaxSaveFileBytes);
        return result;
    }

    Reader r(bytes);
    r.ExpectByte("header record type", kSerializationHeader);
    r.ExpectInt32("header root id", kRootId);
    r.ExpectInt32("header id", kNoHeaders);
    r.ExpectInt32("header major version", kMajorVersion);
    r.ExpectInt32("header minor version", kMinorVersion);

    r.ExpectByte("library record type", kBinaryLibrary);
    r.ExpectInt32("library id", kLibraryId);
    const std::size_t nameAt = r.Offset();
    const std::string_view libraryName = r.String("library name", kMaxSaveLibraryNameBytes);
    // A length of 0 reads without error, so an empty name has to be refused separately, at the
    // offset of its length byte.
    if (!r.Failed() && libraryName.empty()) r.Fail(nameAt, "library name: empty");

    r.ExpectByte("class record type", kClassWithMembersAndTypes);
    r.ExpectInt32("class object id", kObjectId);
    r.ExpectString("class name", kClassName);
    r.ExpectInt32("member count", static_cast<std::int32_t>(kMembers.size()));
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        r.ExpectString(fmt::format("member name {}", i + 1), kMembers[i].name);
    for (const Member& m : kMembers)
        r.ExpectByte(fmt::format("binary type of {}", m.name), kBinaryTypePrimitive);
    for (const Member& m : kMembers)
        r.ExpectByte(fmt::format("primitive type of {}", m.name), m.primitive);
    r.ExpectInt32("class library id", kLibraryId);

    // Filled apart from the result and copied over only on success, so a failed read leaves
    // result.data at its defaults.
    PlayerData data;
    data.level = r.Int32("value of level");
    data.coin = r.Int32("value of coin");
    const std::size_t hapticsAt = r.Offset();
    const std::uint8_t haptics = r.Byte("value of haptics");
    // The writer stores only 0 or 1; another value is refused instead of being taken as true.
    if (!r.Failed() && haptics > 1)
        r.Fail(hapticsAt, fmt::format("value of haptics: 0x{:02X} is not a boolean", haptics));
    data.haptics = haptics == 1;

    r.ExpectByte("end record type", kMessageEnd);
    // Without this, extra bytes behind a complete save would go unnoticed.
    if (!r.Failed() && !r.AtEnd())
        r.Fail(r.Offset(), fmt::format("{} bytes after the end record", bytes.size() - r.Offset()));

    // One check covers the whole parse, since the first failure is kept through all the steps
    // after it.
    if (r.Failed()) {
        result.error = r.Error();
        result.errorOffset = r.ErrorOffset();
        return result;
    }
    result.ok = true;
    result.data = data;
    // Copied because libraryName is a view into the caller's bytes, which may be gone while the
    // result is still in use.
    result.libraryName.assign(libraryName);
    return result;
}

}  // namespace game
