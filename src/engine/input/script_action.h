#pragma once

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// One action of a scripted-input entry as a file writes it, before it is put on a timeline
/// (a script) or into a frame (a recording). Positions are normalised with a lower-left origin
/// and kept in double, so a recording gives back exactly the values it was written from.
struct ScriptAction {
    enum class Kind {
        Down,
        Move,
        Up,
        Tap,
        Drag,
        PointerDown,
        PointerUp,
        PointerMove,
        Click,
        PointerDrag,
        KeyDown,
        KeyUp,
        KeyPress,
        Cancel
    };
    Kind kind = Kind::Cancel;
    int index = 0;         ///< finger, pointer button (0 left, 1 right, 2 middle) or key
    glm::dvec2 at{0.0};    ///< where a press goes down or a move goes to; a drag's start
    bool hasAt = true;     ///< false for an up that lifts where the finger or pointer is
    glm::dvec2 to{0.0};    ///< a drag's end
    double seconds = 0.0;  ///< length of a tap, click, key press or drag
    /// Whether the action has a length (tap, drag, click, pointer drag, key press).
    bool HasLength() const;
};

/// What an entry may hold where it is read.
struct ScriptActionRules {
    /// Timeline entries carry "t" beside the action and may have a length; recorded events are
    /// instants placed by their frame.
    bool timed = true;
    /// Range of both coordinates of a position. A recording widens it: a mouse held down and
    /// dragged off the window goes on reporting where it is.
    double minPosition = 0.0;
    double maxPosition = 1.0;
};

/// Reads the one action of `entry` ({"tap": {...}} beside "t" and "comment" on a timeline).
/// On failure `error` is "PATH.action.field: problem", with `path` such as "events[3]".
bool ReadScriptAction(const nlohmann::json& entry, std::string_view path,
                      const ScriptActionRules& rules, ScriptAction& out, std::string& error);

/// Parses JSON text; on failure `error` is "not valid JSON: parse error at line 1, ...".
bool ParseScriptJson(std::string_view text, nlohmann::json& out, std::string& error);

/// The action as the entry object a file holds (without "t"), positions written exactly.
nlohmann::json WriteScriptAction(const ScriptAction& action);

}  // namespace engine
