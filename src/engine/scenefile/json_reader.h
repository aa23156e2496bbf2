#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scenefile/json_value.h"

namespace engine::scenefile {

/// One problem found while reading a file's text.
struct JsonReadError {
    int line = 0;
    int column = 0;
    std::string message;
};

/// Deeper nesting than this is refused rather than risking the stack on a hostile file.
inline constexpr int kMaxJsonDepth = 128;

/// Reads JSON that may contain `//` and `/* */` comments. After a syntax error inside a list or
/// object the reading goes on from the next ',' or the list's or object's end, so a designer sees
/// a file's slips at once (up to twenty); a bracket of the wrong kind or the end of the file stops
/// it. A duplicate key is reported and the reading goes on. Strings must be valid UTF-8. Returns
/// the errors (none: `out` holds the document; with errors, what `out` holds is not to be used).
std::vector<JsonReadError> ReadJson(std::string_view text, JsonValue& out);

}  // namespace engine::scenefile
