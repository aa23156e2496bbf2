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

/// Reads JSON that may contain `//` and `/* */` comments. A syntax error stops the reading; a
/// duplicate key does not, so every duplicate of a file is reported at once. Strings must be
/// valid UTF-8. Returns the errors (none: `out` holds the document).
std::vector<JsonReadError> ReadJson(std::string_view text, JsonValue& out);

}  // namespace engine::scenefile
