#pragma once

#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_collector.h"
#include "engine/input/key.h"

namespace engine {

/// A timeline of touches, pointer presses and keys that plays into an `InputCollector` as the
/// SDL events a real player would cause, so scripted and live input share one derivation of
/// phases. Times are seconds on the clock the caller passes to `Advance` (the app passes its
/// unscaled clock since the first frame). Positions are normalised screen coordinates, 0..1,
/// origin at the lower-left corner. Built from a file (see docs/scripted-input.md) or in code:
///
///     ScriptedInput script;
///     script.Drag(1.0, 0, {0.5f, 0.3f}, {0.8f, 0.3f}, 0.5).KeyPress(2.0, Key::Left);
///     script.Advance(clock, collector, windowPoints);  // every frame, before EndFrame
class ScriptedInput {
public:
    /// Fingers a script can use: 0 to kMaxScriptFingers - 1.
    static constexpr int kMaxScriptFingers = kMaxTouches;
    /// Largest time or duration a script may name, in seconds; keeps sums finite.
    static constexpr double kMaxSeconds = 1.0e6;
    /// Press length of a tap, click or key press when none is given, in seconds.
    static constexpr double kDefaultPressSeconds = 0.05;

    /// A loaded script, or the reason there is none: "FILE: events[3].drag.seconds: ...".
    struct LoadResult;
    /// Reads and checks a script file (a regular file of at most kMaxInputFileBytes); never
    /// throws and never waits on a FIFO.
    static LoadResult FromFile(const std::filesystem::path& path);
    /// Parses a script from text; `sourceName` starts every error message.
    static LoadResult FromJson(std::string_view text, std::string_view sourceName);

    // Builder. Each call is one entry (its index is what `FindConflict` names); times in seconds.
    /// Room for `actions` actions and `glides` drags, so a script written as it plays (the bot's)
    /// allocates nothing while it fits.
    void Reserve(std::size_t actions, std::size_t glides) {
        m_Actions.reserve(actions);
        m_Glides.reserve(glides);
    }
    ScriptedInput& Down(double t, int finger, glm::vec2 at);
    ScriptedInput& Move(double t, int finger, glm::vec2 to);
    /// Lifts where the finger is, or at `at`.
    ScriptedInput& Up(double t, int finger, std::optional<glm::vec2> at = std::nullopt);
    /// Down at `t`, up `seconds` later (0: down and up inside one frame).
    ScriptedInput& Tap(double t, int finger, glm::vec2 at, double seconds = kDefaultPressSeconds);
    /// Down at `from` at `t`, a straight line at constant speed, up at `to` `seconds` later.
    ScriptedInput& Drag(double t, int finger, glm::vec2 from, glm::vec2 to, double seconds);
    /// Pointer button `button` (0 left, 1 right, 2 middle) goes down at `at`.
    ScriptedInput& PointerDown(double t, glm::vec2 at, int button = 0);
    ScriptedInput& PointerMove(double t, glm::vec2 to);
    ScriptedInput& PointerUp(double t, int button = 0, std::optional<glm::vec2> at = std::nullopt);
    ScriptedInput& Click(double t, glm::vec2 at, int button = 0,
                         double seconds = kDefaultPressSeconds);
    ScriptedInput& PointerDrag(double t, glm::vec2 from, glm::vec2 to, double seconds,
                               int button = 0);
    ScriptedInput& KeyDown(double t, Key key);
    ScriptedInput& KeyUp(double t, Key key);
    ScriptedInput& KeyPress(double t, Key key, double seconds = kDefaultPressSeconds);
    /// The app loses focus: every finger down is canceled, keys and buttons are let go of.
    ScriptedInput& Cancel(double t);

    /// Empty when the timeline is consistent; otherwise the first entry that presses what is
    /// already down or lets go of what is not, as "events[4].up: finger 0 is not down at 1.2 s".
    std::string FindConflict() const;

    /// Sends every event due up to `now` (seconds) to `collector`; `windowPoints` is the window
    /// size in points, which mouse events are measured in. Times never go back: an earlier
    /// `now` than before sends nothing.
    void Advance(double now, InputCollector& collector, glm::vec2 windowPoints);
    /// Time of the last event, in seconds.
    double Duration() const;
    /// Every event has been sent.
    bool Finished() const;
    /// Plays again from the start.
    void Rewind();

private:
    enum class Op {
        FingerDown,
        FingerMove,
        FingerUp,
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Cancel
    };

    struct Action {
        double time = 0.0;
        Op op = Op::Cancel;
        int index = 0;  // finger, button or key
        glm::vec2 at{0.0f};
        bool hasAt = false;
        int entry = 0;
        const char* field = "";  // the entry's action name, for messages
    };

    // A drag between its down and its up: moves sent on every Advance in between.
    struct Glide {
        double start = 0.0;
        double end = 0.0;
        bool pointer = false;
        int finger = 0;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
    };

    void Add(Action action);
    void AddGlide(Glide glide);
    void Emit(const Action& action, InputCollector& collector, glm::vec2 windowPoints);
    void SendFinger(Uint32 type, int finger, glm::vec2 at, InputCollector& collector);
    void SendPointerMove(glm::vec2 at, InputCollector& collector, glm::vec2 windowPoints);

    std::vector<Action> m_Actions;  // by time, then by the order they were added
    std::vector<Glide> m_Glides;
    int m_EntryCount = 0;
    size_t m_Next = 0;
    size_t m_FirstGlide = 0;
    double m_Now = -1.0;
    std::array<glm::vec2, kMaxScriptFingers> m_FingerAt{};
    glm::vec2 m_PointerAt{0.0f};
    Uint32 m_PointerButtons = 0;  // SDL button mask of the buttons held
};

struct ScriptedInput::LoadResult {
    std::optional<ScriptedInput> script;
    /// Empty on success; otherwise names the file, the entry and the field.
    std::string error;
    explicit operator bool() const { return script.has_value(); }
};

}  // namespace engine
