/*
 * Formats a SceneError as text for a log or console, leaving out a position that is not known.
 */
#include "engine/scenefile/scene_error.h"

#include <fmt/format.h>

namespace engine {

std::string SceneError::ToString() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    if (line > 0 && column > 0) out += fmt::format(":{}", column);
    // One known part prints both slots, the other as "-", as in "a.json:4: -: layer: message".
    if (!objectPath.empty() || !field.empty()) {
        out += ": ";
        out += objectPath.empty() ? "-" : objectPath;
        out += ": ";
        out += field.empty() ? "-" : field;
    }
    out += ": ";
    out += message;
    return out;
}

}  // namespace engine
