#pragma once

#include <fmt/format.h>

#include <string_view>

namespace engine {

/// A name from outside the program (a file, a recording, the command line) as it goes into a
/// log line: control characters are written as escapes (`\n`, `\t`, `\x1b`), so a name can
/// neither end its line nor forge one that follows. Formats without allocating.
struct Escaped {
    std::string_view text;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::Escaped> : fmt::formatter<std::string_view> {
    template <typename Context>
    auto format(const engine::Escaped& name, Context& context) const {
        auto out = context.out();
        for (const char c : name.text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\n') {
                out = fmt::format_to(out, "\\n");
            } else if (c == '\r') {
                out = fmt::format_to(out, "\\r");
            } else if (c == '\t') {
                out = fmt::format_to(out, "\\t");
            } else if (byte < 0x20 || byte == 0x7f) {
                out = fmt::format_to(out, "\\x{:02x}", byte);
            } else {
                *out++ = c;
            }
        }
        return out;
    }
};
