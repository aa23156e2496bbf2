/*
 * Keeps a timeline of input actions and plays it into an `InputCollector` as SDL events. Entries
 * come from JSON through `FromJson` or from chained calls such as `Down` and `Tap`; both ways end
 * in `Add`, which keeps the actions in time order, while drags also leave a glide that describes
 * the path between their ends. `Advance`, called with a time that doesn't go back, sends the
 * actions that came due and then one motion for each running glide. Its cursors and the last sent
 * positions are playback state, which `Rewind` resets without touching the timeline.
 */
#include "engine/input/scripted_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/input/input_file.h"
#include "engine/input/script_action.h"
#include "engine/input/sdl_keys.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Scripted fingers get their own touch device id, far from SDL_MOUSE_TOUCHID, so the collector
// treats them exactly like a real touch screen.
constexpr SDL_TouchID kScriptTouchDevice = 0x5C41;

// Used in conflict messages; the position is the button's index.
constexpr std::array<const char*, kPointerButtonCount> kButtonNames = {"left", "right", "middle"};

// NaN is refused along with infinity: it compares false with any number, which would break the
// searches by time in the sorted lists.
bool ValidTime(double t) {
    return std::isfinite(t) && t >= 0.0 && t <= ScriptedInput::kMaxSeconds;
}

// Scripts count y upwards from the lower edge, SDL downwards from the top, and mouse events hold
// whole numbers. In a window of 400 by 800, (0.25, 0.75) becomes (100, 200).
glm::vec2 ToWindowPoints(glm::vec2 at, glm::vec2 windowPoints) {
    return {std::round(at.x * windowPoints.x), std::round((1.0f - at.y) * windowPoints.y)};
}

std::string FormatSeconds(double t) {
    return fmt::format("{:g} s", t);
}

// Puts one action read from a file on the timeline at `t`.
void Place(ScriptedInput& script, double t, const ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    // Positions are narrowed from double to float here; the timeline works in float.
    const glm::vec2 at(a.at);
    const glm::vec2 to(a.to);
    // An up without "at" stays without a position, so that Emit can lift the finger or button
    // where it was last sent.
    const std::optional<glm::vec2> upAt =
        a.hasAt ? std::optional<glm::vec2>(at) : std::optional<glm::vec2>();
    switch (a.kind) {
        case Kind::Down:
            script.Down(t, a.index, at);
            return;
        case Kind::Move:
            script.Move(t, a.index, at);
            return;
        case Kind::Up:
            script.Up(t, a.index, upAt);
            return;
        case Kind::Tap:
            script.Tap(t, a.index, at, a.seconds);
            return;
        case Kind::Drag:
            script.Drag(t, a.index, at, to, a.seconds);
            return;
        case Kind::PointerDown:
            script.PointerDown(t, at, a.index);
            return;
        case Kind::PointerUp:
            script.PointerUp(t, a.index, upAt);
            return;
        case Kind::PointerMove:
            script.PointerMove(t, at);
            return;
        case Kind::Click:
            script.Click(t, at, a.index, a.seconds);
            return;
        case Kind::PointerDrag:
            // The length comes before the button here. Both are numbers, so swapping them would
            // still compile.
            script.PointerDrag(t, at, to, a.seconds, a.index);
            return;
        case Kind::KeyDown:
            script.KeyDown(t, Key(a.index));
            return;
        case Kind::KeyUp:
            script.KeyUp(t, Key(a.index));
            return;
        case Kind::KeyPress:
            script.KeyPress(t, Key(a.index), a.seconds);
            return;
        case Kind::Cancel:
            script.Cancel(t);
            return;
    }
}

bool ReadEntry(ScriptedInput& script, const Json& entry, size_t index, std::string& error) {
    const std::string path = fmt::format("events[{}]", index);
    // An entry that isn't an object skips the time check and gets its message from
    // ReadScriptAction below.
    if (entry.is_object()) {
        const auto t = entry.find("t");
        if (t == entry.end()) {
            error = path + ".t: is missing";
            return false;
        }
        if (!t->is_number() || !ValidTime(t->get<double>())) {
            error = fmt::format("{}.t: must be a number of seconds from 0 to {:g}", path,
                                ScriptedInput::kMaxSeconds);
            return false;
        }
    }
    ScriptAction action;
    if (!ReadScriptAction(entry, path, ScriptActionRules{}, action, error)) return false;
    // Present and numeric by now: a non-object was refused by ReadScriptAction, a missing or bad
    // "t" above it.
    const double t = entry["t"].get<double>();
    // An entry that ends past the limit would be cut in half at playback (a finger left down).
    if (action.HasLength() && !ValidTime(t + action.seconds)) {
        // The entry holds one action name besides "t" and "comment", so the loop ends with that
        // name for the message.
        std::string name;
        for (const auto& [key, value] : entry.items())
            if (key != "t" && key != "comment") name = key;
        error = fmt::format("{}.{}.seconds: ends at {} s, past the limit of {:g} s", path, name,
                            t + action.seconds, ScriptedInput::kMaxSeconds);
        return false;
    }
    // Placed after the last check, so an entry that fails leaves the script as it was.
    Place(script, t, action);
    return true;
}

}  // namespace

ScriptedInput::LoadResult ScriptedInput::FromFile(const std::filesystem::path& path) {
    InputFileText file = ReadInputFile(path);
    if (!file.text) return {std::nullopt, std::move(file.error)};
    return FromJson(*file.text, path.string());
}

// Checks from the outside in: the bytes, the JSON, the top-level fields, each entry, then the
// entries against each other. The first problem ends it with a message and no script; a half-read
// one is local and is dropped.
ScriptedInput::LoadResult ScriptedInput::FromJson(std::string_view text,
                                                  std::string_view sourceName) {
    if (std::string nul = FindNulByte(text, sourceName); !nul.empty()) {
        return {std::nullopt, std::move(nul)};
    }
    Json root;
    if (std::string error; !ParseScriptJson(text, root, error)) {
        return {std::nullopt, fmt::format("{}: {}", sourceName, error)};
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
    // Entries may stand in any time order, as Add sorts them. Each one makes a single builder
    // call, which takes one number from m_EntryCount, so the number in a conflict message equals
    // the entry's index in the file.
    for (size_t i = 0; i < events->size(); ++i) {
        if (!ReadEntry(script, (*events)[i], i, error)) return fail(error);
    }
    // Has to wait for the last entry: one further down the file may lie earlier in time.
    if (std::string conflict = script.FindConflict(); !conflict.empty()) return fail(conflict);
    return {std::move(script), {}};
}

// The gate to the timeline: an action with a bad time or index is dropped with a warning. The
// limit depends on the operation, and passing it is what lets FindConflict and Emit index their
// arrays without a check. PointerMove and Cancel pass 0, which fits the button range.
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
    // With three actions sent, one added for an earlier time lands at position 3 and goes out at
    // the next Advance. Inserted before that, it would be missed, and the third action would shift
    // to position 3 and be sent twice.
    at = std::max(at, m_Actions.begin() + std::ptrdiff_t(m_Next));
    m_Actions.insert(at, action);
}

// A glide is a path and not an event: Advance works out a position from it each frame. The order
// by start time lets Advance stop at the first glide that hasn't begun.
void ScriptedInput::AddGlide(Glide glide) {
    if (!ValidTime(glide.start) || !ValidTime(glide.end)) return;  // Add has warned already
    const auto at = std::upper_bound(m_Glides.begin(), m_Glides.end(), glide.start,
                                     [](double t, const Glide& g) { return t < g.start; });
    m_Glides.insert(at, glide);
    m_FirstGlide = 0;  // the new one may lie before the cursor
}

// Like the other builder calls, this takes one entry number and returns the script for chaining. A
// call that adds two actions gives both the same number, so a message about either points to one
// entry.
ScriptedInput& ScriptedInput::Down(double t, int finger, glm::vec2 at) {
    Add({t, Op::FingerDown, finger, at, true, m_EntryCount++, "down"});
    return *this;
}

ScriptedInput& ScriptedInput::Move(double t, int finger, glm::vec2 to) {
    Add({t, Op::FingerMove, finger, to, true, m_EntryCount++, "move"});
    return *this;
}

ScriptedInput& ScriptedInput::Up(double t, int finger, std::optional<glm::vec2> at) {
    // The zero position is a filler; with hasAt false Emit uses the finger's last sent position
    // instead.
    Add({t, Op::FingerUp, finger, at.value_or(glm::vec2(0.0f)), at.has_value(), m_EntryCount++,
         "up"});
    return *this;
}

ScriptedInput& ScriptedInput::Tap(double t, int finger, glm::vec2 at, double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::FingerDown, finger, at, true, entry, "tap"});
    // With a length of 0 both actions have the same time. Add puts equal times in the order added,
    // so the up still follows the down.
    Add({t + seconds, Op::FingerUp, finger, at, true, entry, "tap"});
    return *this;
}

ScriptedInput& ScriptedInput::Drag(double t, int finger, glm::vec2 from, glm::vec2 to,
                                   double seconds) {
    const int entry = m_EntryCount++;
    Add({t, Op::FingerDown, finger, from, true, entry, "drag"});
    // The up carries `to`, so the drag ends exactly there wherever the last frame before it fell.
    Add({t + seconds, Op::FingerUp, finger, to, true, entry, "drag"});
    // Add has dropped the actions of a bad finger, but AddGlide checks times alone, and SendFinger
    // would use this index on m_FingerAt.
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

ScriptedInput& ScriptedInput::PointerUp(double t, int button, std::optional<glm::vec2> at) {
    Add({t, Op::PointerUp, button, at.value_or(glm::vec2(0.0f)), at.has_value(), m_EntryCount++,
         "pointer"});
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
    // Marked as a pointer glide, for which Advance doesn't read the finger, so the 0 is a filler.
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

// Walks the actions in time order with a table of what is down and returns the first
// contradiction, or an empty string. If entry 0 puts finger 0 down at 1 s and entry 1 taps with it
// at 1.5 s, the result is "events[1].tap: finger 0 is already down at 1.5 s".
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
                // Covers the move as well as the up: a finger has no position to move from until
                // it touches.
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
                // Everything counts as let go, so later entries need a new down. A cancel in the
                // middle of a drag is therefore a conflict: the drag's own up finds its finger not
                // down.
                fingers.fill(false);
                buttons.fill(false);
                keys.fill(false);
                break;
            case Op::PointerMove:
                // The mouse may move with no button held, so there is nothing to check.
                break;
        }
    }
    return {};
}

// Finger events carry positions from 0 to 1, so no window size is needed, but SDL counts y from
// the top: 0.25 goes out as 0.75. The unflipped position is remembered for an up that has none.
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
    // SDL motion events report the buttons held during the move, so the mask kept by Emit is
    // passed along.
    event.motion.state = m_PointerButtons;
    event.motion.x = int(points.x);
    event.motion.y = int(points.y);
    collector.HandleEvent(event);
}

// Makes one SDL event of one action and updates the state later events depend on: the last
// positions and the held buttons.
void ScriptedInput::Emit(const Action& a, InputCollector& collector, glm::vec2 windowPoints) {
    switch (a.op) {
        case Op::FingerDown:
            SendFinger(SDL_FINGERDOWN, a.index, a.at, collector);
            return;
        case Op::FingerMove:
            SendFinger(SDL_FINGERMOTION, a.index, a.at, collector);
            return;
        case Op::FingerUp:
            // m_FingerAt also follows glides, so this is the last position sent by any kind of
            // event.
            SendFinger(SDL_FINGERUP, a.index, a.hasAt ? a.at : m_FingerAt[a.index], collector);
            return;
        case Op::PointerMove:
            SendPointerMove(a.at, collector, windowPoints);
            return;
        case Op::PointerDown:
        case Op::PointerUp: {
            const bool down = a.op == Op::PointerDown;
            // Without a position the button is let go where the pointer was last sent, which after
            // Rewind is the lower-left corner until something moves it.
            if (a.hasAt) m_PointerAt = a.at;
            const glm::vec2 points = ToWindowPoints(m_PointerAt, windowPoints);
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SdlPointerButton(a.index);
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = int(points.x);
            event.button.y = int(points.y);
            const Uint32 mask = SDL_BUTTON(event.button.button);
            // With SDL's left button (mask 1) and right button (mask 4) held the value is 5;
            // letting go of the left leaves 4. Later motion events carry it.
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
            // A cancel goes out as the window losing focus, which is how it would reach the
            // collector on a real device. The mask is cleared so that later motions report no
            // button held.
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            collector.HandleEvent(event);
            m_PointerButtons = 0;
            return;
        }
    }
}

// Due actions go out before glide motions, so a drag's down precedes its first motion. Once its up
// is due the glide counts as ended, and no motion follows the up.
void ScriptedInput::Advance(double now, InputCollector& collector, glm::vec2 windowPoints) {
    // Written as a negation so that NaN is refused together with a time before the last one. The
    // same time again is accepted: it repeats the running glides' motions but no action.
    if (!(now >= m_Now)) return;
    m_Now = now;
    // A slow frame sends everything that came due since the last one, in order, so a tap shorter
    // than a frame still gives both its down and its up.
    while (m_Next < m_Actions.size() && m_Actions[m_Next].time <= now) {
        Emit(m_Actions[m_Next++], collector, windowPoints);
    }
    // Glides are kept by start time; the finished ones at the front are skipped for good, so
    // a long script costs only its current drags per frame.
    while (m_FirstGlide < m_Glides.size() && m_Glides[m_FirstGlide].end <= now)
        ++m_FirstGlide;
    // The strict comparison leaves out a glide starting right now: its down has just been sent at
    // the same point.
    for (size_t i = m_FirstGlide; i < m_Glides.size() && m_Glides[i].start < now; ++i) {
        const Glide& glide = m_Glides[i];
        // A finished glide can sit behind a longer one. With glides from 0 to 10 s and from 2 to 3
        // s, at 5 s the first holds the cursor back and the second is skipped here.
        if (!(now < glide.end)) continue;
        // Here start < now < end, so the divisor is above zero and k lies between 0 and 1. A drag
        // from x 0.2 to 0.6 between 1 s and 3 s has k 0.25 at 1.5 s and stands at x 0.3.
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
    // In a script built before playback the last action is the latest one, and a drag counts to
    // its end because its up is an action.
    return m_Actions.empty() ? 0.0 : m_Actions.back().time;
}

bool ScriptedInput::Finished() const {
    // Glides need no look of their own: a drag still under way has its up waiting among the
    // actions. An empty script is finished from the start.
    return m_Next >= m_Actions.size();
}

void ScriptedInput::Rewind() {
    m_Next = 0;
    m_FirstGlide = 0;
    // Lies below any valid time, so the next Advance is accepted from 0 s on.
    m_Now = -1.0;
    m_FingerAt.fill(glm::vec2(0.0f));
    m_PointerAt = glm::vec2(0.0f);
    m_PointerButtons = 0;
}

}  // namespace engine
