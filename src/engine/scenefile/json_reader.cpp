#include "engine/scenefile/json_reader.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

#include "engine/core/read_number.h"

namespace engine::scenefile {

// Looks through the members in file order, so of two equal keys the first wins. The pointer leads
// into this value and holds only while its members stay unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

const char* JsonValue::KindName() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "true/false";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    // Reached only if `kind` holds none of the listed values.
    return "a value";
}

namespace {

// Past this many mistakes a file is more likely not the kind of file it should be than a level
// with a few slips, and what follows would be noise.
constexpr std::size_t kMaxSyntaxErrors = 20;

constexpr const char* kUnexpected =
    "unexpected character (a value is a number, a \"string\", true, false, null, a [list] or "
    "an {object})";

// Holds pointers into the text and a reference to the error list, so both must outlive it. The
// text has no terminator to rely on: compare m_P with m_End before reading through it.
class Reader {
public:
    Reader(std::string_view text, std::vector<JsonReadError>& errors)
        : m_P(text.data()), m_End(text.data() + text.size()), m_LineStart(m_P), m_Errors(errors) {}

    bool Document(JsonValue& out) {
        if (!SkipSpace()) return false;
        // Space and comments are already skipped, so a file of nothing but comments counts as
        // empty too.
        if (m_P == m_End) return Fail("the file is empty");
        if (!Value(out, 0)) return false;
        if (!SkipSpace()) return false;
        // Text left after an error read past is more likely that error's than a second one.
        if (m_P != m_End && m_Errors.empty())
            return Fail("unexpected text after the end of the document");
        return true;
    }

private:
    // Reports at the spot where m_P stands, so callers first move it to what is at fault. The
    // column starts at 1 and counts bytes: after a two-byte letter it is 2 higher. It returns
    // false so that callers can report and give up in one statement.
    bool Fail(std::string message) {
        m_Errors.push_back({m_Line, static_cast<int>(m_P - m_LineStart) + 1, std::move(message)});
        return false;
    }

    // `after` is the first character of the new line. Any loop that steps over a '\n' must call
    // this, or the positions of later errors and values are wrong. Strings cannot hold a raw line
    // break, so their reading does not need it.
    void NewLine(const char* after) {
        ++m_Line;
        m_LineStart = after;
    }

    bool SkipSpace() {
        while (m_P < m_End) {
            const char c = *m_P;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++m_P;
            } else if (c == '\n') {
                ++m_P;
                NewLine(m_P);
            } else if (c == '/') {
                if (m_P + 1 >= m_End) return Fail("a lone '/' (comments are // or /* */)");
                if (m_P[1] == '/') {
                    // Stops on the '\n' itself, leaving it to the outer loop, which counts the
                    // line.
                    while (m_P < m_End && *m_P != '\n')
                        ++m_P;
                } else if (m_P[1] == '*') {
                    m_P += 2;
                    for (;;) {
                        if (m_P + 1 >= m_End) {
                            m_P = m_End;
                            return Fail("a /* comment is never closed");
                        }
                        if (m_P[0] == '*' && m_P[1] == '/') {
                            m_P += 2;
                            break;
                        }
                        if (*m_P == '\n') NewLine(m_P + 1);
                        ++m_P;
                    }
                } else {
                    return Fail("a lone '/' (comments are // or /* */)");
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // Checks the length before comparing, so a word cut off by the end of the text is not read
    // past. What follows the word is left to the caller: in `[truex]` the list reports the 'x'.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(m_End - m_P) < word.size() ||
            std::string_view(m_P, word.size()) != word)
            return Fail(
                "unexpected character (a value is a number, a \"string\", true, false, "
                "null, a [list] or an {object})");
        m_P += word.size();
        return true;
    }

    // Needs m_P before m_End; the callers check that. `depth` is 0 for the document and grows by
    // one per list or object, which bounds the recursion and so the stack. A value nested too deep
    // is refused with m_P still on its first character, so ReadOn can count its brackets and skip
    // it whole.
    bool Value(JsonValue& out, int depth) {
        if (depth >= kMaxJsonDepth)
            return Fail(fmt::format("values are nested deeper than {} levels", kMaxJsonDepth));
        // Taken before anything is read, so the position is where the value starts, not where it
        // ends.
        out.line = m_Line;
        out.column = static_cast<int>(m_P - m_LineStart) + 1;
        switch (*m_P) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"':
                out.kind = JsonValue::Kind::String;
                return String(out.text);
            case 't':
                out.kind = JsonValue::Kind::Bool;
                out.boolean = true;
                return Literal("true");
            case 'f':
                out.kind = JsonValue::Kind::Bool;
                // `boolean` is not written here, nor `kind` for null below: both count on `out`
                // being a fresh JsonValue.
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                if (*m_P == '-' || (*m_P >= '0' && *m_P <= '9')) return Number(out);
                return Fail(kUnexpected);
        }
    }

    bool Object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        ++m_P;
        if (!SkipSpace()) return false;
        if (m_P < m_End && *m_P == '}') {
            ++m_P;
            return true;
        }
        for (;;) {
            if (m_P >= m_End) return Fail("an object is never closed with '}'");
            // Tries ReadOn only after a failed member. For `{"a" 1, "b": 2}` the missing ':' is
            // reported, ReadOn stops at the ',' and "b" is still read.
            if (!Member(out, depth) && !ReadOn('}')) return false;
            // Member and ReadOn return true only with m_P on a ',' or a '}', so there is a
            // character to look at here, and if it is not ',' it is the '}'.
            if (*m_P == ',') {
                ++m_P;
                // After a ',' the loop goes straight to another member, so `{"a": 1,}` is an
                // error: the '}' is not a key in quotes.
                if (!SkipSpace()) return false;
                continue;
            }
            ++m_P;  // the '}'
            return true;
        }
    }

    /// One "key": value of an object and what follows it, up to the ',' or '}' after it.
    bool Member(JsonValue& out, int depth) {
        if (*m_P != '"') return Fail("expected a \"key\" in quotes");
        // Kept from before the key is read, since a duplicate is noticed only once m_P is past it.
        const int keyLine = m_Line;
        const int keyColumn = static_cast<int>(m_P - m_LineStart) + 1;
        std::string key;
        if (!String(key)) return false;
        if (!SkipSpace()) return false;
        if (m_P >= m_End || *m_P != ':') return Fail("expected ':' after a key");
        ++m_P;
        if (!SkipSpace()) return false;
        if (m_P >= m_End) return Fail("expected a value after ':'");
        // A duplicate is reported without stopping: its value is still read and added, so mistakes
        // inside it are found as well. The break keeps it to one error however often the key came
        // before.
        for (const JsonMember& m : out.members)
            if (m.key == key) {
                m_Errors.push_back(
                    {keyLine, keyColumn,
                     fmt::format("duplicate key \"{}\" (first on line {})", key, m.value.line)});
                break;
            }
        // Added before its value is read, so a failed value leaves a member behind. The reference
        // stays good meanwhile, because the nested reading adds to member.value and not to this
        // list.
        JsonMember& member = out.members.emplace_back();
        member.key = std::move(key);
        if (!Value(member.value, depth + 1)) return false;
        if (!SkipSpace()) return false;
        if (m_P >= m_End) return Fail("an object is never closed with '}'");
        if (*m_P == ',' || *m_P == '}') return true;
        return Fail("expected ',' or '}' after a member");
    }

    bool Array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++m_P;
        if (!SkipSpace()) return false;
        if (m_P < m_End && *m_P == ']') {
            ++m_P;
            return true;
        }
        for (;;) {
            if (m_P >= m_End) return Fail("a list is never closed with ']'");
            // Works as in Object. For `[1,]` the ']' is refused as a value, ReadOn stops on that
            // same ']', and the list closes after one error.
            if (!Item(out, depth) && !ReadOn(']')) return false;
            if (*m_P == ',') {
                ++m_P;
                if (!SkipSpace()) return false;
                continue;
            }
            ++m_P;  // the ']'
            return true;
        }
    }

    /// One value of a list and what follows it, up to the ',' or ']' after it.
    bool Item(JsonValue& out, int depth) {
        // The entry is added first and filled in place, so an item that fails still takes up its
        // index.
        if (!Value(out.items.emplace_back(), depth + 1)) return false;
        if (!SkipSpace()) return false;
        if (m_P >= m_End) return Fail("a list is never closed with ']'");
        if (*m_P == ',' || *m_P == ']') return true;
        return Fail("expected ',' or ']' after a list item");
    }

    /// After a syntax error inside a list or object closed by `close`, skips to the next ','
    /// or to the `close` of the same list or object, so the rest of the file is read for more
    /// errors. False when that cannot be done: the file ends first, a bracket of another kind
    /// closes it, or the file has had more errors than are worth reading on for.
    bool ReadOn(char close) {
        // Once the limit is reached this fails at each level, which ends the reading. Duplicate
        // keys do not pass through here, so the list can grow longer than the limit.
        if (m_Errors.size() >= kMaxSyntaxErrors) return false;
        // Counts brackets opened since the mistake, so the ',' and closers of nested values are
        // passed over.
        int depth = 0;
        while (m_P < m_End) {
            const char c = *m_P;
            if (c == '"') {
                // Strings are skipped whole, since a bracket or ',' inside one must not count.
                SkipStringOnItsLine();
                continue;
            }
            if (c == '/' && m_P + 1 < m_End && (m_P[1] == '/' || m_P[1] == '*')) {
                if (!SkipSpace()) return false;
                continue;
            }
            if (c == '\n') {
                NewLine(m_P + 1);
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                // A closer of the other kind is left unread for the enclosing level. In `[{"a":
                // 1]` the object gives up at the ']', then the list's own ReadOn accepts it, and
                // only one error is reported.
                if (depth == 0) return c == close;
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++m_P;
        }
        return false;
    }

    /// Past a string from its opening quote: to its closing quote, or to its line's end when a
    /// string broken by a mistake has none there.
    void SkipStringOnItsLine() {
        ++m_P;
        while (m_P < m_End && *m_P != '"' && *m_P != '\n') {
            // Steps over an escaped character, so `\"` does not end the string. A backslash before
            // a line break skips only itself, leaving the '\n' for ReadOn to count.
            if (*m_P == '\\' && m_P + 1 < m_End && m_P[1] != '\n') ++m_P;
            ++m_P;
        }
        if (m_P < m_End && *m_P == '"') ++m_P;
    }

    // Puts the high bits in the first byte and six bits in each one after it: 0x20AC takes three
    // bytes, E2 82 AC.
    static void AppendUtf8(std::string& s, std::uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(std::uint32_t& out) {
        if (m_End - m_P < 4) return Fail("a \\u escape needs four hex digits");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_P++;
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                --m_P;
                return Fail("a \\u escape needs four hex digits");
            }
        }
        return true;
    }

    /// Copies one raw UTF-8 sequence starting at m_P, checking it is well formed.
    bool Utf8(std::string& s) {
        const auto b0 = static_cast<unsigned char>(*m_P);
        int length = 0;
        std::uint32_t min = 0;
        // C0 and C1 could only start overlong forms, and F5 and up lie past 0x10FFFF, so they are
        // refused here along with stray continuation bytes.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            min = 0x10000;
        } else {
            return Fail("the text is not valid UTF-8");
        }
        if (m_End - m_P < length) return Fail("the text is not valid UTF-8");
        // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2,
        // 3 and 4. For C3 A9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = b0 & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            const auto b = static_cast<unsigned char>(m_P[i]);
            if ((b & 0xC0) != 0x80) return Fail("the text is not valid UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        // `min` rejects a character written in more bytes than it needs, such as E0 80 80.
        // Surrogates are not characters on their own, so they are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Fail("the text is not valid UTF-8");
        s.append(m_P, static_cast<std::size_t>(length));
        m_P += length;
        return true;
    }

    /// A string from its opening quote; after a mistake inside it, the reading stands past the
    /// string's end, so a read on for more errors starts outside it.
    bool String(std::string& out) {
        if (StringBody(out)) return true;
        // Stops at the '\n' without passing it, so a string left open costs only its own line and
        // the line count stays right.
        while (m_P < m_End && *m_P != '"' && *m_P != '\n') {
            if (*m_P == '\\' && m_P + 1 < m_End && m_P[1] != '\n') ++m_P;
            ++m_P;
        }
        if (m_P < m_End && *m_P == '"') ++m_P;
        return false;
    }

    // Appends to `out` as it goes, so a failed string leaves its beginning there. On failure m_P
    // is still inside the string or at its end, and String moves it out.
    bool StringBody(std::string& out) {
        ++m_P;
        for (;;) {
            // Plain ASCII runs are copied in one go: most of a scene file is names.
            const char* run = m_P;
            while (m_P < m_End && *m_P != '"' && *m_P != '\\' &&
                   static_cast<unsigned char>(*m_P) >= 0x20 &&
                   static_cast<unsigned char>(*m_P) < 0x80)
                ++m_P;
            out.append(run, static_cast<std::size_t>(m_P - run));
            if (m_P >= m_End) return Fail("a string is never closed with '\"'");
            const auto c = static_cast<unsigned char>(*m_P);
            if (c == '"') {
                ++m_P;
                return true;
            }
            if (c < 0x20)
                return Fail(c == '\n' ? "a string is never closed with '\"' on its line"
                                      : "a control character inside a string (write it as an "
                                        "escape such as \\t)");
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                // Back to the loop's start, where the next run of ASCII is copied in one go again.
                continue;
            }
            ++m_P;  // the backslash
            if (m_P >= m_End) return Fail("a string is never closed with '\"'");
            const char e = *m_P++;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return Fail("a \\u escape is half of a surrogate pair");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (m_End - m_P < 2 || m_P[0] != '\\' || m_P[1] != 'u')
                            return Fail("a \\u escape is half of a surrogate pair");
                        m_P += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return Fail("a \\u escape is half of a surrogate pair");
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    // Back onto the character after the backslash. If that is a line break, String
                    // must find it there and stop.
                    --m_P;
                    return Fail(fmt::format("unknown escape '\\{}' in a string", e));
            }
        }
    }

    // Walks the JSON grammar by hand to find where the number ends, and only then converts the
    // text from `start` to m_P.
    bool Number(JsonValue& out) {
        out.kind = JsonValue::Kind::Number;
        const char* start = m_P;
        auto digits = [&] {
            const char* from = m_P;
            while (m_P < m_End && *m_P >= '0' && *m_P <= '9')
                ++m_P;
            return m_P > from;
        };
        if (*m_P == '-') ++m_P;
        // A leading zero stands alone: `012` ends after the 0, and the caller reports the 1 as
        // unexpected.
        if (m_P < m_End && *m_P == '0') {
            ++m_P;
        } else if (!digits()) {
            return Fail("a number needs a digit");
        }
        out.integer = true;
        if (m_P < m_End && *m_P == '.') {
            ++m_P;
            out.integer = false;
            if (!digits()) return Fail("a number needs a digit after '.'");
        }
        if (m_P < m_End && (*m_P == 'e' || *m_P == 'E')) {
            ++m_P;
            // The spelling decides, not the value: `1e3` and `1.0` are not marked as integers.
            out.integer = false;
            if (m_P < m_End && (*m_P == '+' || *m_P == '-')) ++m_P;
            if (!digits()) return Fail("a number needs a digit in its exponent");
        }
        const auto result = ReadNumber(start, m_P, out.number);
        if (result.ec == std::errc::result_out_of_range) {
            // Tiny values round to zero; huge ones have no float to land on.
            bool tiny = false;
            // The sign of the exponent tells the two apart once ReadNumber finds the value out of
            // range: `1e-400` becomes 0, `1e400` is an error.
            for (const char* q = start; q < m_P; ++q)
                if (*q == 'e' || *q == 'E') tiny = q + 1 < m_P && q[1] == '-';
            if (!tiny) {
                // Back to the first character, so the error points at the start of the number and
                // not past it.
                m_P = start;
                return Fail("a number is too large");
            }
            out.number = 0.0;
        } else if (result.ec != std::errc()) {
            m_P = start;
            return Fail("a malformed number");
        }
        return true;
    }

    // m_P runs from m_LineStart up to m_End, which is one past the last character.
    const char* m_P;
    const char* m_End;
    const char* m_LineStart;
    int m_Line = 1;
    std::vector<JsonReadError>& m_Errors;
};

}  // namespace

// Clears `out` first, so nothing of an earlier document remains. An empty result means the text
// was good; Document's own return value is dropped because it can be true after errors that were
// read past.
std::vector<JsonReadError> ReadJson(std::string_view text, JsonValue& out) {
    std::vector<JsonReadError> errors;
    out = JsonValue{};
    // Some editors start a file with a byte-order mark; it is not part of the document.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Reader(text, errors).Document(out);
    return errors;
}

}  // namespace engine::scenefile
