/*
 * Turns one JSON entry of an input script or recording into a ScriptAction and back, with an error
 * text that names the place of the first problem found. ParseScriptJson builds the tree from text
 * and refuses duplicate keys; ReadScriptAction then picks the entry's one action and has a reader
 * for fingers, the pointer or keys check its body through FieldReader. These checks write the
 * error and return false on failure, so they chain with && and stop at the first problem.
 * WriteScriptAction produces the shape that ReadScriptAction takes.
 */
#include "engine/input/script_action.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_snapshot.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Kind = ScriptAction::Kind;

// The position in this table is the button's number in ScriptAction::index, used both to read and
// to write, so the order must stay 0 left, 1 right, 2 middle.
constexpr std::array<const char*, kPointerButtonCount> kButtonNames = {"left", "right", "middle"};

// Reads the fields of one object of an entry, naming "events[i].action.field" in every error.
class FieldReader {
public:
    // Keeps references to the object, the rules and the error text, so all three must outlive the
    // reader; only the path is its own copy.
    FieldReader(const Json& object, std::string path, const ScriptActionRules& rules,
                std::string& error)
        : m_Object(object), m_Path(std::move(path)), m_Rules(rules), m_Error(error) {}

    // Returns false so that a caller can write the error and leave in one statement. With the path
    // "events[1].down", the field "at" and the problem "is missing", the error reads
    // "events[1].down.at: is missing"; an empty field blames the object itself.
    bool Fail(std::string_view field, std::string_view problem) {
        m_Error = field.empty() ? fmt::format("{}: {}", m_Path, problem)
                                : fmt::format("{}.{}: {}", m_Path, field, problem);
        return false;
    }

    // Called before or beside the value checks so that a misspelt optional field is reported
    // rather than silently replaced by its default.
    bool OnlyFields(std::initializer_list<std::string_view> allowed) {
        for (const auto& [name, value] : m_Object.items()) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                return Fail(name, "unknown field");
            }
        }
        return true;
    }

    const Json* Find(std::string_view field) const {
        const auto it = m_Object.find(field);
        return it == m_Object.end() ? nullptr : &*it;
    }

    // A missing finger means finger 0. The range is checked on the 64-bit value before it is
    // narrowed: 4294967296 would otherwise turn into 0 in a 32-bit int and pass. A number written
    // as 1.0 is refused, as it is not an integer to the JSON library.
    bool Finger(int& out) {
        out = 0;
        const Json* value = Find("finger");
        if (value == nullptr) return true;
        if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
            value->get<int64_t>() >= ScriptedInput::kMaxScriptFingers) {
            return Fail("finger", fmt::format("must be a whole number from 0 to {}",
                                              ScriptedInput::kMaxScriptFingers - 1));
        }
        out = static_cast<int>(value->get<int64_t>());
        return true;
    }

    // Both limits come from the rules and are inclusive. `out` is written only when the whole pair
    // is good, so a failure leaves it as it was.
    bool Position(std::string_view field, glm::dvec2& out) {
        const Json* value = Find(field);
        if (value == nullptr) return Fail(field, "is missing");
        const bool ok = value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
                        (*value)[1].is_number();
        if (ok) {
            const double x = (*value)[0].get<double>();
            const double y = (*value)[1].get<double>();
            const auto inRange = [&](double v) {
                return v >= m_Rules.minPosition && v <= m_Rules.maxPosition;
            };
            if (inRange(x) && inRange(y)) {
                out = {x, y};
                return true;
            }
        }
        return Fail(field, fmt::format("must be [x, y] with both from {:g} to {:g}",
                                       m_Rules.minPosition, m_Rules.maxPosition));
    }

    /// An optional position: `has` tells whether it was given.
    bool OptionalPosition(std::string_view field, glm::dvec2& out, bool& has) {
        // `has` records that the field is present, not that it is valid: a malformed position sets
        // it to true and still makes the read fail.
        has = Find(field) != nullptr;
        return !has || Position(field, out);
    }

    // Without a fallback the field is required. The fallback is stored unchecked, so it has to be
    // a valid length already.
    bool Seconds(std::string_view field, double& out, std::optional<double> fallback) {
        const Json* value = Find(field);
        if (value == nullptr) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return Fail(field, "is missing");
        }
        if (!value->is_number() || !ValidSeconds(value->get<double>())) {
            return Fail(field, fmt::format("must be a number of seconds from 0 to {:g}",
                                           ScriptedInput::kMaxSeconds));
        }
        out = value->get<double>();
        return true;
    }

    // On success `out` refers to the matching option or the fallback, not to the JSON text, so it
    // stays valid for as long as the caller's strings do; the callers here pass literals. A value
    // of the wrong type gets the same error as an unknown word, and a missing one without a
    // fallback gets its own.
    bool Choice(std::string_view field, std::initializer_list<std::string_view> options,
                std::optional<std::string_view> fallback, std::string_view& out) {
        const Json* value = Find(field);
        if (value == nullptr && fallback) {
            out = *fallback;
            return true;
        }
        if (value != nullptr && value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            for (std::string_view option : options) {
                if (option == text) {
                    out = option;
                    return true;
                }
            }
        }
        std::string list;
        for (std::string_view option : options) {
            list += list.empty() ? "" : ", ";
            list += fmt::format("\"{}\"", option);
        }
        return Fail(field, value == nullptr ? std::string("is missing")
                                            : fmt::format("must be one of {}", list));
    }

    static bool ValidSeconds(double t) {
        return std::isfinite(t) && t >= 0.0 && t <= ScriptedInput::kMaxSeconds;
    }

private:
    const Json& m_Object;
    std::string m_Path;
    const ScriptActionRules& m_Rules;
    std::string& m_Error;
};

// Each branch checks the field names first, then the values in order, so an unknown field is
// reported before a bad value. `out` may be partly filled when this returns false.
bool ReadFingerAction(std::string_view action, FieldReader& r, ScriptAction& out) {
    if (action == "down") {
        out.kind = Kind::Down;
        return r.OnlyFields({"finger", "at"}) && r.Finger(out.index) && r.Position("at", out.at);
    }
    if (action == "move") {
        out.kind = Kind::Move;
        return r.OnlyFields({"finger", "to"}) && r.Finger(out.index) && r.Position("to", out.at);
    }
    if (action == "up") {
        out.kind = Kind::Up;
        return r.OnlyFields({"finger", "at"}) && r.Finger(out.index) &&
               r.OptionalPosition("at", out.at, out.hasAt);
    }
    if (action == "tap") {
        out.kind = Kind::Tap;
        return r.OnlyFields({"finger", "at", "seconds"}) && r.Finger(out.index) &&
               r.Position("at", out.at) &&
               r.Seconds("seconds", out.seconds, ScriptedInput::kDefaultPressSeconds);
    }
    // ReadScriptAction sends only finger actions here, so what is left is "drag". Its length has
    // no default, unlike a tap's.
    out.kind = Kind::Drag;
    return r.OnlyFields({"finger", "from", "to", "seconds"}) && r.Finger(out.index) &&
           r.Position("from", out.at) && r.Position("to", out.to) &&
           r.Seconds("seconds", out.seconds, std::nullopt);
}

bool ReadPointerAction(FieldReader& r, ScriptAction& out) {
    std::string_view action;
    if (!r.Choice("action", {"down", "up", "move", "click", "drag"}, std::nullopt, action)) {
        return false;
    }
    std::string_view buttonName;
    if (!r.Choice("button", {"left", "right", "middle"}, "left", buttonName)) return false;
    out.index = 0;
    // Ends within the table because Choice has just accepted one of the same three names; a name
    // added there must be added to kButtonNames too.
    while (kButtonNames[out.index] != buttonName)
        ++out.index;
    if (action == "down") {
        out.kind = Kind::PointerDown;
        return r.OnlyFields({"action", "button", "at"}) && r.Position("at", out.at);
    }
    if (action == "up") {
        out.kind = Kind::PointerUp;
        return r.OnlyFields({"action", "button", "at"}) &&
               r.OptionalPosition("at", out.at, out.hasAt);
    }
    if (action == "move") {
        out.kind = Kind::PointerMove;
        // A move belongs to no button. The field list below also refuses a "button", even a valid
        // one, which the check above has let through.
        out.index = 0;
        return r.OnlyFields({"action", "to"}) && r.Position("to", out.at);
    }
    if (action == "click") {
        out.kind = Kind::Click;
        return r.OnlyFields({"action", "button", "at", "seconds"}) && r.Position("at", out.at) &&
               r.Seconds("seconds", out.seconds, ScriptedInput::kDefaultPressSeconds);
    }
    out.kind = Kind::PointerDrag;
    return r.OnlyFields({"action", "button", "from", "to", "seconds"}) &&
           r.Position("from", out.at) && r.Position("to", out.to) &&
           r.Seconds("seconds", out.seconds, std::nullopt);
}

bool ReadKeyAction(FieldReader& r, ScriptAction& out) {
    if (!r.OnlyFields({"key", "action", "seconds"})) return false;
    const Json* name = r.Find("key");
    std::optional<Key> key;
    if (name != nullptr && name->is_string()) key = KeyFromName(name->get<std::string>());
    // Reached for a missing key, a value that is not a string and an unknown name alike. The list
    // of names is built from the key table, so a new key appears in the message by itself.
    if (!key) {
        std::string list;
        for (int i = 0; i < kKeyCount; ++i) {
            list += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", KeyName(static_cast<Key>(i)));
        }
        return r.Fail("key", name == nullptr ? std::string("is missing")
                                             : fmt::format("must be one of {}", list));
    }
    out.index = static_cast<int>(*key);
    std::string_view action;
    if (!r.Choice("action", {"press", "down", "up"}, "press", action)) return false;
    // OnlyFields lets "seconds" through for all three actions, so it has to be refused here for
    // "down" and "up".
    if (action != "press" && r.Find("seconds") != nullptr) {
        return r.Fail("seconds", "only a \"press\" has a length");
    }
    out.kind = action == "down" ? Kind::KeyDown : action == "up" ? Kind::KeyUp : Kind::KeyPress;
    // For "down" and "up" this finds no field and stores the default length, which
    // WriteScriptAction leaves out for them.
    return r.Seconds("seconds", out.seconds, ScriptedInput::kDefaultPressSeconds);
}

constexpr std::array<std::string_view, 8> kActions = {"down", "move",    "up",  "tap",
                                                      "drag", "pointer", "key", "cancel"};

}  // namespace

// These are the kinds that stretch over time; a new one must be added here, or ReadScriptAction
// would accept it in a recorded frame.
bool ScriptAction::HasLength() const {
    return kind == Kind::Tap || kind == Kind::Drag || kind == Kind::Click ||
           kind == Kind::PointerDrag || kind == Kind::KeyPress;
}

// Works in two passes: the loop over the entry's fields settles which single action it holds, then
// the body is read by that action's reader. In a timed entry "t" and "comment" are only stepped
// over, so the value of "t" is not checked here. When it returns false, `out` may be reset or
// partly filled and should not be used.
bool ReadScriptAction(const Json& entry, std::string_view path, const ScriptActionRules& rules,
                      ScriptAction& out, std::string& error) {
    FieldReader r(entry, std::string(path), rules, error);
    if (!entry.is_object()) {
        return r.Fail("", rules.timed ? R"(must be an object such as {"t": 1.0, "tap": {...}})"
                                      : R"(must be an object such as {"down": {...}})");
    }
    std::string_view action;
    for (const auto& [name, value] : entry.items()) {
        // Without `timed`, these two names fall through to the "unknown field" error.
        if (rules.timed && (name == "t" || name == "comment")) continue;
        if (std::find(kActions.begin(), kActions.end(), name) == kActions.end()) {
            return r.Fail(name, "unknown field");
        }
        if (!action.empty()) {
            return r.Fail(
                "", fmt::format("has both \"{}\" and \"{}\"; one action per entry", action, name));
        }
        // Refers to the table's own text rather than the loop's `name`, so it can be used after
        // the loop.
        action = *std::find(kActions.begin(), kActions.end(), name);
    }
    if (action.empty()) {
        return r.Fail("",
                      "needs one action: \"down\", \"move\", \"up\", \"tap\", \"drag\", "
                      "\"pointer\", \"key\" or \"cancel\"");
    }
    // Indexing a const JSON object requires the key to exist; the loop above has just found it.
    const Json& body = entry[std::string(action)];
    FieldReader inner(body, fmt::format("{}.{}", path, action), rules, error);
    if (!body.is_object()) return inner.Fail("", "must be an object");
    // Clears what a reused `out` may hold, since readers leave fields such as `hasAt` alone when
    // their action has no use for them.
    out = ScriptAction{};
    bool ok = false;
    if (action == "pointer") {
        ok = ReadPointerAction(inner, out);
    } else if (action == "key") {
        ok = ReadKeyAction(inner, out);
    } else if (action == "cancel") {
        out.kind = Kind::Cancel;
        // An empty list of allowed fields means that the body must be exactly {}.
        ok = inner.OnlyFields({});
    } else {
        ok = ReadFingerAction(action, inner, out);
    }
    // Checked after the body is read, so a malformed tap reports its own mistake first. A key
    // entry without an "action" is a press by default, so {"key": {"key": "left"}} is refused in a
    // recorded frame, while the same with "action": "down" is accepted.
    if (ok && !rules.timed && out.HasLength()) {
        return inner.Fail("",
                          "a recorded frame holds only instants: down, move and up of a finger, "
                          "the pointer or a key, and cancel");
    }
    return ok;
}

namespace {

/// Where the parse is, for naming a key given twice: the JSON reader keeps the last silently,
/// so a script's second "at" would quietly win over its first.
class KeyTracker {
public:
    struct Duplicate {
        std::string message;
    };

    /// The parser's callback; throws Duplicate at the second copy of a key in one object.
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // Counted before the push, while the top of the stack is still the container that
                // holds this new object or array.
                CountElement();
                m_Stack.push_back({event == Event::object_start, {}, {}, -1});
                break;
            case Event::value:
                CountElement();
                break;
            case Event::key: {
                Level& level = m_Stack.back();
                std::string key = parsed.get<std::string>();
                // The set belongs to one object, so the same key in two sibling or nested objects
                // is no duplicate.
                if (!level.keys.insert(key).second) {
                    // For {"events": [{"down": {"at": [0, 0], "at": [1, 1]}}]} the path is
                    // "events[0].down" and the message is: events[0].down: duplicate key "at". In
                    // the outermost object the path is empty and the prefix is dropped.
                    const std::string at = Path();
                    throw Duplicate{
                        fmt::format("{}{}duplicate key \"{}\"", at, at.empty() ? "" : ": ", key)};
                }
                level.key = std::move(key);
                break;
            }
            case Event::object_end:
            case Event::array_end:
                m_Stack.pop_back();
                break;
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    }

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;  // of the value being read, in an object
        int index;        // of the element being read, in an array
    };

    void CountElement() {
        // Starts from -1, so the first element gets index 0. Values in an object are named by
        // their key instead, and the outermost value has no container to count in.
        if (!m_Stack.empty() && !m_Stack.back().object) ++m_Stack.back().index;
    }
    // The path down to the innermost object, as the entry errors name it ("events[3].down").
    std::string Path() const {
        std::string path;
        // Leaves out the innermost level, because the duplicate key itself is named separately in
        // the message. Writing i + 1 < size rather than i < size - 1 keeps an empty stack from
        // wrapping around.
        for (std::size_t i = 0; i + 1 < m_Stack.size(); ++i) {
            const Level& level = m_Stack[i];
            if (level.object)
                path += (path.empty() ? "" : ".") + level.key;
            else
                path += fmt::format("[{}]", level.index);
        }
        return path;
    }

    // One level for each object or array still open, the innermost last.
    std::vector<Level> m_Stack;
};

}  // namespace

// `out` is assigned only after the whole text has parsed, so it keeps its old value on failure.
// Duplicate needs its own handler, as it does not derive from the JSON library's exceptions.
bool ParseScriptJson(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end(), KeyTracker{});
        return true;
    } catch (const KeyTracker::Duplicate& duplicate) {
        error = duplicate.message;
        return false;
    } catch (const Json::exception& e) {
        // nlohmann prefixes its messages with an id such as "[json.exception.parse_error.101] ".
        std::string_view what = e.what();
        // Cuts the text up to and including the first "] "; a message without one is used whole.
        if (const size_t close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
        error = fmt::format("not valid JSON: {}", what);
        return false;
    }
}

// Writes fields that have defaults too, such as finger 0, so reading the result does not depend on
// those defaults. Nothing is checked: for pointer kinds that name a button, the index must be from
// 0 to 2, and for keys it must be that of a real Key, or the name comes out empty.
Json WriteScriptAction(const ScriptAction& a) {
    const auto position = [](glm::dvec2 p) { return Json::array({p.x, p.y}); };
    switch (a.kind) {
        case Kind::Down:
            return {{"down", {{"finger", a.index}, {"at", position(a.at)}}}};
        case Kind::Move:
            return {{"move", {{"finger", a.index}, {"to", position(a.at)}}}};
        case Kind::Up: {
            Json body = {{"finger", a.index}};
            // Written only if it was given, so that reading the entry back gives the same `hasAt`.
            if (a.hasAt) body["at"] = position(a.at);
            return {{"up", body}};
        }
        case Kind::Tap:
            return {{"tap", {{"finger", a.index}, {"at", position(a.at)}, {"seconds", a.seconds}}}};
        case Kind::Drag:
            return {{"drag",
                     {{"finger", a.index},
                      {"from", position(a.at)},
                      {"to", position(a.to)},
                      {"seconds", a.seconds}}}};
        case Kind::PointerDown:
            return {
                {"pointer",
                 {{"action", "down"}, {"button", kButtonNames[a.index]}, {"at", position(a.at)}}}};
        case Kind::PointerUp: {
            Json body = {{"action", "up"}, {"button", kButtonNames[a.index]}};
            if (a.hasAt) body["at"] = position(a.at);
            return {{"pointer", body}};
        }
        case Kind::PointerMove:
            return {{"pointer", {{"action", "move"}, {"to", position(a.at)}}}};
        case Kind::Click:
            return {{"pointer",
                     {{"action", "click"},
                      {"button", kButtonNames[a.index]},
                      {"at", position(a.at)},
                      {"seconds", a.seconds}}}};
        case Kind::PointerDrag:
            return {{"pointer",
                     {{"action", "drag"},
                      {"button", kButtonNames[a.index]},
                      {"from", position(a.at)},
                      {"to", position(a.to)},
                      {"seconds", a.seconds}}}};
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::KeyPress: {
            // Key::Left let go of becomes {"key": {"key": "left", "action": "up"}}. A length is
            // added only for a press, because ReadKeyAction refuses one on the other two.
            Json body = {{"key", std::string(KeyName(Key(a.index)))},
                         {"action", a.kind == Kind::KeyDown ? "down"
                                    : a.kind == Kind::KeyUp ? "up"
                                                            : "press"}};
            if (a.kind == Kind::KeyPress) body["seconds"] = a.seconds;
            return {{"key", body}};
        }
        case Kind::Cancel:
            break;
    }
    // The body is an explicit empty object because ReadScriptAction demands an object, even for an
    // action without fields.
    return {{"cancel", Json::object()}};
}

}  // namespace engine
