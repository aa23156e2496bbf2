#include "engine/input/scripted_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/sdl_keys.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Scripted fingers get their own touch device id, far from SDL_MOUSE_TOUCHID, so the collector
// treats them exactly like a real touch screen.
constexpr SDL_TouchID kScriptTouchDevice = 0x5C41;

constexpr std::array<const char*, kPointerButtonCount> kButtonNames = {"left", "right", "middle"};

Uint8 SdlButton(int button) {
    switch (button) {
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

bool ValidTime(double t) {
    return std::isfinite(t) && t >= 0.0 && t <= ScriptedInput::kMaxSeconds;
}

glm::vec2 ToWindowPoints(glm::vec2 at, glm::vec2 windowPoints) {
    return {std::round(at.x * windowPoints.x), std::round((1.0f - at.y) * windowPoints.y)};
}

std::string FormatSeconds(double t) {
    return fmt::format("{:g} s", t);
}

// Reads the fields of one object of an entry, naming "events[i].action.field" in every error.
class FieldReader {
public:
    FieldReader(const Json& object, std::string path, std::string& error)
        : m_Object(object), m_Path(std::move(path)), m_Error(error) {}

    const std::string& Path() const { return m_Path; }

    bool Fail(std::string_view field, std::string_view problem) {
        m_Error = field.empty() ? fmt::format("{}: {}", m_Path, problem)
                                : fmt::format("{}.{}: {}", m_Path, field, problem);
        return false;
    }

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

    bool Position(std::string_view field, glm::vec2& out) {
        const Json* value = Find(field);
        if (value == nullptr) return Fail(field, "is missing");
        const bool ok = value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
                        (*value)[1].is_number();
        if (ok) {
            const double x = (*value)[0].get<double>();
            const double y = (*value)[1].get<double>();
            if (x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0) {
                out = {float(x), float(y)};
                return true;
            }
        }
        return Fail(field, "must be [x, y] with both from 0 to 1");
    }

    bool Seconds(std::string_view field, double& out, std::optional<double> fallback) {
        const Json* value = Find(field);
        if (value == nullptr) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return Fail(field, "is missing");
        }
        if (!value->is_number() || !ValidTime(value->get<double>())) {
            return Fail(field, fmt::format("must be a number of seconds from 0 to {:g}",
                                           ScriptedInput::kMaxSeconds));
        }
        out = value->get<double>();
        return true;
    }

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

private:
    const Json& m_Object;
    std::string m_Path;
    std::string& m_Error;
};

bool ReadFingerAction(ScriptedInput& script, std::string_view action, double t, FieldReader& r) {
    int finger = 0;
    glm::vec2 at{0.0f};
    glm::vec2 to{0.0f};
    double seconds = 0.0;
    if (action == "down") {
        if (!r.OnlyFields({"finger", "at"}) || !r.Finger(finger) || !r.Position("at", at)) {
            return false;
        }
        script.Down(t, finger, at);
    } else if (action == "move") {
        if (!r.OnlyFields({"finger", "to"}) || !r.Finger(finger) || !r.Position("to", to)) {
            return false;
        }
        script.Move(t, finger, to);
    } else if (action == "up") {
        if (!r.OnlyFields({"finger"}) || !r.Finger(finger)) return false;
        script.Up(t, finger);
    } else if (action == "tap") {
        if (!r.OnlyFields({"finger", "at", "seconds"}) || !r.Finger(finger) ||
            !r.Position("at", at) ||
            !r.Seconds("seconds", seconds, ScriptedInput::kDefaultPressSeconds)) {
            return false;
        }
        script.Tap(t, finger, at, seconds);
    } else {  // drag
        if (!r.OnlyFields({"finger", "from", "to", "seconds"}) || !r.Finger(finger) ||
            !r.Position("from", at) || !r.Position("to", to) ||
            !r.Seconds("seconds", seconds, std::nullopt)) {
            return false;
        }
        script.Drag(t, finger, at, to, seconds);
    }
    return true;
}

bool ReadPointerAction(ScriptedInput& script, double t, FieldReader& r) {
    std::string_view action;
    if (!r.Choice("action", {"down", "up", "move", "click", "drag"}, std::nullopt, action)) {
        return false;
    }
    std::string_view buttonName;
    if (!r.Choice("button", {"left", "right", "middle"}, "left", buttonName)) return false;
    int button = 0;
    while (kButtonNames[button] != buttonName)
        ++button;
    glm::vec2 at{0.0f};
    glm::vec2 to{0.0f};
    double seconds = 0.0;
    if (action == "down") {
        if (!r.OnlyFields({"action", "button", "at"}) || !r.Position("at", at)) return false;
        script.PointerDown(t, at, button);
    } else if (action == "up") {
        if (!r.OnlyFields({"action", "button"})) return false;
        script.PointerUp(t, button);
    } else if (action == "move") {
        if (!r.OnlyFields({"action", "to"}) || !r.Position("to", to)) return false;
        script.PointerMove(t, to);
    } else if (action == "click") {
        if (!r.OnlyFields({"action", "button", "at", "seconds"}) || !r.Position("at", at) ||
            !r.Seconds("seconds", seconds, ScriptedInput::kDefaultPressSeconds)) {
            return false;
        }
        script.Click(t, at, button, seconds);
    } else {  // drag
        if (!r.OnlyFields({"action", "button", "from", "to", "seconds"}) ||
            !r.Position("from", at) || !r.Position("to", to) ||
            !r.Seconds("seconds", seconds, std::nullopt)) {
            return false;
        }
        script.PointerDrag(t, at, to, seconds, button);
    }
    return true;
}

bool ReadKeyAction(ScriptedInput& script, double t, FieldReader& r) {
    if (!r.OnlyFields({"key", "action", "seconds"})) return false;
    const Json* name = r.Find("key");
    std::optional<Key> key;
    if (name != nullptr && name->is_string()) key = KeyFromName(name->get<std::string>());
    if (!key) {
        std::string list;
        for (int i = 0; i < kKeyCount; ++i) {
            list += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", KeyName(static_cast<Key>(i)));
        }
        return r.Fail("key", name == nullptr ? std::string("is missing")
                                             : fmt::format("must be one of {}", list));
    }
    std::string_view action;
    if (!r.Choice("action", {"press", "down", "up"}, "press", action)) return false;
    if (action != "press" && r.Find("seconds") != nullptr) {
        return r.Fail("seconds", "only a \"press\" has a length");
    }
    double seconds = 0.0;
    if (!r.Seconds("seconds", seconds, ScriptedInput::kDefaultPressSeconds)) return false;
    if (action == "down") {
        script.KeyDown(t, *key);
    } else if (action == "up") {
        script.KeyUp(t, *key);
    } else {
        script.KeyPress(t, *key, seconds);
    }
    return true;
}

constexpr std::array<std::string_view, 8> kActions = {"down", "move",    "up",  "tap",
                                                      "drag", "pointer", "key", "cancel"};

bool ReadEntry(ScriptedInput& script, const Json& entry, size_t index, std::string& error) {
    const std::string path = fmt::format("events[{}]", index);
    FieldReader r(entry, path, error);
    if (!entry.is_object())
        return r.Fail("", "must be an object such as {\"t\": 1.0, \"tap\": {...}}");
    double t = 0.0;
    if (!r.Seconds("t", t, std::nullopt)) return false;

    std::string_view action;
    for (const auto& [name, value] : entry.items()) {
        if (name == "t" || name == "comment") continue;
        if (std::find(kActions.begin(), kActions.end(), name) == kActions.end()) {
            return r.Fail(name, "unknown field");
        }
        if (!action.empty()) {
            return r.Fail(
                "", fmt::format("has both \"{}\" and \"{}\"; one action per entry", action, name));
        }
        action = *std::find(kActions.begin(), kActions.end(), name);
    }
    if (action.empty()) {
        return r.Fail("",
                      "needs one action: \"down\", \"move\", \"up\", \"tap\", \"drag\", "
                      "\"pointer\", \"key\" or \"cancel\"");
    }
    const Json& body = entry[std::string(action)];
    FieldReader inner(body, fmt::format("{}.{}", path, action), error);
    if (!body.is_object()) return inner.Fail("", "must be an object");
    if (action == "pointer") return ReadPointerAction(script, t, inner);
    if (action == "key") return ReadKeyAction(script, t, inner);
    if (action == "cancel") {
        if (!inner.OnlyFields({})) return false;
        script.Cancel(t);
        return true;
    }
    return ReadFingerAction(script, action, t, inner);
}

}  // namespace

ScriptedInput::LoadResult ScriptedInput::FromFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, fmt::format("{}: cannot be read", path.string())};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return {std::nullopt, fmt::format("{}: cannot be read", path.string())};
    return FromJson(text.str(), path.string());
}

ScriptedInput::LoadResult ScriptedInput::FromJson(std::string_view text,
                                                  std::string_view sourceName) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // nlohmann prefixes its messages with an id such as "[json.exception.parse_error.101] ".
        std::string_view what = e.what();
        if (const size_t close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
        return {std::nullopt, fmt::format("{}: not valid JSON: {}", sourceName, what)};
    }
    const auto fail = [&](std::string_view message) {
        return LoadResult{std::nullopt, fmt::format("{}: {}", sourceName, message)};
    };
    if (!root.is_object()) return fail("must be an object with an \"events\" array");
    for (const auto& [name, value] : root.items()) {
        if (name != "events" && name != "comment")
            return fail(fmt::format("{}: unknown field", name));
    }
    const auto events = root.find("events");
    if (events == root.end()) return fail("events: is missing");
    if (!events->is_array()) return fail("events: must be an array of entries");

    ScriptedInput script;
    std::string error;
    for (size_t i = 0; i < events->size(); ++i) {
        if (!ReadEntry(script, (*events)[i], i, error)) return fail(error);
    }
    if (std::string conflict = script.FindConflict(); !conflict.empty()) return fail(conflict);
    return {std::move(script), {}};
}

void ScriptedInput::Add(Action action) {
    const bool indexOk =
        action.index >= 0 &&
        action.index < (action.op == Op::KeyDown || action.op == Op::KeyUp ? kKeyCount
                        : action.op == Op::FingerDown || action.op == Op::FingerMove ||
                                action.op == Op::FingerUp
                            ? kMaxScriptFingers
                            : kPointerButtonCount);
    if (!ValidTime(action.time) || !indexOk) {
        Log::Warning("scripted input: entry {} ({}) dropped: time or index out of range",
                     action.entry, action.field);
        return;
    }
    // After everything at the same time (so entries keep their order), and never before what
    // has already been sent.
    auto at = std::upper_bound(m_Actions.begin(), m_Actions.end(), action.time,
                               [](double t, const Action& a) { return t < a.time; });
    at = std::max(at, m_Actions.begin() + std::ptrdiff_t(m_Next));
    m_Actions.insert(at, action);
}

void ScriptedInput::AddGlide(Glide glide) {
    if (!ValidTime(glide.start) || !ValidTime(glide.end)) return;  // Add has warned already
    const auto at = std::upper_bound(m_Glides.begin(), m_Glides.end(), glide.start,
                                     [](double t, const Glide& g) { return t < g.start; });
    m_Glides.insert(at, glide);
    m_FirstGlide = 0;  // the new one may lie before the cursor
}

ScriptedInput& ScriptedInput::Down(double t, int finger, glm::vec2 at) {
    Add({t, Op::FingerDown, finger, at, true, m_EntryCount++, "down"});
    return *this;
}

ScriptedInput& ScriptedInput::Move(double t, int finger, glm::vec2 to) {
    Add({t, Op::FingerMove, finger, to, true, m_EntryCount++, "move"});
    return *this;
}

ScriptedInput& ScriptedInput::Up(double t, int finger) {
    Add({t, Op::FingerUp, finger, {}, false, m_EntryCount++, "up"});
    return *this;
}

ScriptedInput& ScriptedInput::Tap(double t, int finger, glm::vec2 at, double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::FingerDown, finger, at, true, entry, "tap"});
    Add({t + seconds, Op::FingerUp, finger, at, true, entry, "tap"});
    return *this;
}

ScriptedInput& ScriptedInput::Drag(double t, int finger, glm::vec2 from, glm::vec2 to,
                                   double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::FingerDown, finger, from, true, entry, "drag"});
    Add({t + seconds, Op::FingerUp, finger, to, true, entry, "drag"});
    if (finger >= 0 && finger < kMaxScriptFingers) {
        AddGlide({t, t + seconds, false, finger, from, to});
    }
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(double t, glm::vec2 at, int button) {
    Add({t, Op::PointerDown, button, at, true, m_EntryCount++, "pointer"});
    return *this;
}

ScriptedInput& ScriptedInput::PointerMove(double t, glm::vec2 to) {
    Add({t, Op::PointerMove, 0, to, true, m_EntryCount++, "pointer"});
    return *this;
}

ScriptedInput& ScriptedInput::PointerUp(double t, int button) {
    Add({t, Op::PointerUp, button, {}, false, m_EntryCount++, "pointer"});
    return *this;
}

ScriptedInput& ScriptedInput::Click(double t, glm::vec2 at, int button, double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::PointerDown, button, at, true, entry, "pointer"});
    Add({t + seconds, Op::PointerUp, button, at, true, entry, "pointer"});
    return *this;
}

ScriptedInput& ScriptedInput::PointerDrag(double t, glm::vec2 from, glm::vec2 to, double seconds,
                                          int button) {
    const int entry = m_EntryCount++;
    Add({t, Op::PointerDown, button, from, true, entry, "pointer"});
    Add({t + seconds, Op::PointerUp, button, to, true, entry, "pointer"});
    AddGlide({t, t + seconds, true, 0, from, to});
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(double t, Key key) {
    Add({t, Op::KeyDown, static_cast<int>(key), {}, false, m_EntryCount++, "key"});
    return *this;
}

ScriptedInput& ScriptedInput::KeyUp(double t, Key key) {
    Add({t, Op::KeyUp, static_cast<int>(key), {}, false, m_EntryCount++, "key"});
    return *this;
}

ScriptedInput& ScriptedInput::KeyPress(double t, Key key, double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::KeyDown, static_cast<int>(key), {}, false, entry, "key"});
    Add({t + seconds, Op::KeyUp, static_cast<int>(key), {}, false, entry, "key"});
    return *this;
}

ScriptedInput& ScriptedInput::Cancel(double t) {
    Add({t, Op::Cancel, 0, {}, false, m_EntryCount++, "cancel"});
    return *this;
}

std::string ScriptedInput::FindConflict() const {
    std::array<bool, kMaxScriptFingers> fingers{};
    std::array<bool, kPointerButtonCount> buttons{};
    std::array<bool, kKeyCount> keys{};
    for (const Action& a : m_Actions) {
        const auto conflict = [&](std::string_view what, std::string_view state) {
            return fmt::format("events[{}].{}: {} is {} at {}", a.entry, a.field, what, state,
                               FormatSeconds(a.time));
        };
        switch (a.op) {
            case Op::FingerDown:
            case Op::FingerMove:
            case Op::FingerUp: {
                const bool down = fingers[a.index];
                const std::string what = fmt::format("finger {}", a.index);
                if (a.op == Op::FingerDown && down) return conflict(what, "already down");
                if (a.op != Op::FingerDown && !down) return conflict(what, "not down");
                fingers[a.index] = a.op != Op::FingerUp;
                break;
            }
            case Op::PointerDown:
            case Op::PointerUp: {
                const bool down = buttons[a.index];
                const std::string what = fmt::format("the {} button", kButtonNames[a.index]);
                if (a.op == Op::PointerDown && down) return conflict(what, "already down");
                if (a.op == Op::PointerUp && !down) return conflict(what, "not down");
                buttons[a.index] = a.op == Op::PointerDown;
                break;
            }
            case Op::KeyDown:
            case Op::KeyUp: {
                const bool down = keys[a.index];
                const std::string what = fmt::format("key \"{}\"", KeyName(Key(a.index)));
                if (a.op == Op::KeyDown && down) return conflict(what, "already down");
                if (a.op == Op::KeyUp && !down) return conflict(what, "not down");
                keys[a.index] = a.op == Op::KeyDown;
                break;
            }
            case Op::Cancel:
                fingers.fill(false);
                buttons.fill(false);
                keys.fill(false);
                break;
            case Op::PointerMove:
                break;
        }
    }
    return {};
}

void ScriptedInput::SendFinger(Uint32 type, int finger, glm::vec2 at, InputCollector& collector) {
    m_FingerAt[finger] = at;
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = kScriptTouchDevice;
    event.tfinger.fingerId = finger + 1;
    event.tfinger.x = at.x;
    event.tfinger.y = 1.0f - at.y;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    collector.HandleEvent(event);
}

void ScriptedInput::SendPointerMove(glm::vec2 at, InputCollector& collector,
                                    glm::vec2 windowPoints) {
    m_PointerAt = at;
    const glm::vec2 points = ToWindowPoints(at, windowPoints);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = m_PointerButtons;
    event.motion.x = int(points.x);
    event.motion.y = int(points.y);
    collector.HandleEvent(event);
}

void ScriptedInput::Emit(const Action& a, InputCollector& collector, glm::vec2 windowPoints) {
    switch (a.op) {
        case Op::FingerDown:
            SendFinger(SDL_FINGERDOWN, a.index, a.at, collector);
            return;
        case Op::FingerMove:
            SendFinger(SDL_FINGERMOTION, a.index, a.at, collector);
            return;
        case Op::FingerUp:
            SendFinger(SDL_FINGERUP, a.index, a.hasAt ? a.at : m_FingerAt[a.index], collector);
            return;
        case Op::PointerMove:
            SendPointerMove(a.at, collector, windowPoints);
            return;
        case Op::PointerDown:
        case Op::PointerUp: {
            const bool down = a.op == Op::PointerDown;
            if (a.hasAt) m_PointerAt = a.at;
            const glm::vec2 points = ToWindowPoints(m_PointerAt, windowPoints);
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SdlButton(a.index);
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = int(points.x);
            event.button.y = int(points.y);
            const Uint32 mask = SDL_BUTTON(event.button.button);
            m_PointerButtons = down ? (m_PointerButtons | mask) : (m_PointerButtons & ~mask);
            collector.HandleEvent(event);
            return;
        }
        case Op::KeyDown:
        case Op::KeyUp: {
            SDL_Event event{};
            event.type = a.op == Op::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = a.op == Op::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SdlKeyFor(Key(a.index));
            collector.HandleEvent(event);
            return;
        }
        case Op::Cancel: {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            collector.HandleEvent(event);
            m_PointerButtons = 0;
            return;
        }
    }
}

void ScriptedInput::Advance(double now, InputCollector& collector, glm::vec2 windowPoints) {
    if (!(now >= m_Now)) return;
    m_Now = now;
    while (m_Next < m_Actions.size() && m_Actions[m_Next].time <= now) {
        Emit(m_Actions[m_Next++], collector, windowPoints);
    }
    // Glides are kept by start time; the finished ones at the front are skipped for good, so
    // a long script costs only its current drags per frame.
    while (m_FirstGlide < m_Glides.size() && m_Glides[m_FirstGlide].end <= now)
        ++m_FirstGlide;
    for (size_t i = m_FirstGlide; i < m_Glides.size() && m_Glides[i].start < now; ++i) {
        const Glide& glide = m_Glides[i];
        if (!(now < glide.end)) continue;
        const float k = float((now - glide.start) / (glide.end - glide.start));
        const glm::vec2 at = glide.from + (glide.to - glide.from) * k;
        if (glide.pointer) {
            SendPointerMove(at, collector, windowPoints);
        } else {
            SendFinger(SDL_FINGERMOTION, glide.finger, at, collector);
        }
    }
}

double ScriptedInput::Duration() const {
    return m_Actions.empty() ? 0.0 : m_Actions.back().time;
}

bool ScriptedInput::Finished() const {
    return m_Next >= m_Actions.size();
}

void ScriptedInput::Rewind() {
    m_Next = 0;
    m_FirstGlide = 0;
    m_Now = -1.0;
    m_FingerAt.fill(glm::vec2(0.0f));
    m_PointerAt = glm::vec2(0.0f);
    m_PointerButtons = 0;
}

}  // namespace engine
