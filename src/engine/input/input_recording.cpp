/*
 * Reads and writes the text of a recorded run, and feeds a recorded frame back into the input
 * collector. The text has one JSON object per line: a header first, then frames numbered from 0.
 * `ReadRecording` splits the text and gives each line its own `LineReader`, which carries the
 * source name and line number into the error while `ReadHeader` or `ReadFrame` checks the fields.
 * `WriteRecordingHeader` and `WriteRecordedFrame` produce the lines that this reading accepts.
 * `SendRecordedEvents` turns one frame's events back into SDL events; applying the frame's time,
 * pauses and screen is left to its caller.
 */
#include "engine/input/input_recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/base64.h"
#include "engine/input/input_file.h"
#include "engine/input/sdl_keys.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Kind = ScriptAction::Kind;

// Recorded fingers get a touch device of their own, so the collector treats them as a touch
// screen's, whatever device they came from.
constexpr SDL_TouchID kRecordedTouchDevice = 0x5C42;
/// Longest real time step a recording may hold: an hour, far past any stall the clock accepts.
constexpr double kMaxFrameSeconds = 3600.0;
// Bounds each side in pixels and in points, so a side that passes the check fits an int.
constexpr int kMaxScreenSide = 65536;

// Everything in a recording that goes wrong is reported against one line of its file.
class LineReader {
public:
    // Keeps a view of the source name and a reference to the error, so both must outlive the
    // reader.
    LineReader(std::string_view source, std::size_t line, std::string& error)
        : m_Source(source), m_Line(line), m_Error(error) {}

    // The result is false in every case, which lets a check report and leave in one statement:
    // `return r.Fail(...)`.
    bool Fail(std::string_view problem) {
        m_Error = fmt::format("{}: line {}: {}", m_Source, m_Line, problem);
        return false;
    }
    bool Fail(std::string_view field, std::string_view problem) {
        return Fail(fmt::format("{}: {}", field, problem));
    }

    bool Parse(std::string_view text, Json& out) {
        std::string error;
        if (!ParseScriptJson(text, out, error)) return Fail(error);
        if (!out.is_object()) return Fail("must be one JSON object");
        return true;
    }

    // Refuses a misspelt optional field such as "pauses", which would otherwise be passed over
    // without a word.
    bool OnlyFields(const Json& object, std::initializer_list<std::string_view> allowed) {
        for (const auto& [name, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
                return Fail(name, "unknown field");
        }
        return true;
    }

    // The two-member size check plus both `contains` calls mean exactly these two fields. They
    // also come before `value[...]`, which must not be asked for a missing key. On failure `out`
    // may already hold part of the new size, so callers must not use it then.
    bool Screen(const Json& value, std::string_view field, RecordedScreen& out) {
        // Takes whole numbers only: 1280 passes, 1280.0 does not. The range is checked on the
        // 64-bit value, before the cast could cut it down to a plausible int.
        const auto side = [](const Json& pair, glm::ivec2& size) {
            if (!pair.is_array() || pair.size() != 2) return false;
            for (int i = 0; i < 2; ++i) {
                if (!pair[i].is_number_integer()) return false;
                const auto v = pair[i].get<std::int64_t>();
                if (v < 1 || v > kMaxScreenSide) return false;
                size[i] = static_cast<int>(v);
            }
            return true;
        };
        const std::string problem = fmt::format(
            "must be {{\"pixels\": [w, h], \"points\": [w, h]}} with whole numbers "
            "from 1 to {}",
            kMaxScreenSide);
        if (!value.is_object() || value.size() != 2 || !value.contains("pixels") ||
            !value.contains("points") || !side(value["pixels"], out.pixels) ||
            !side(value["points"], out.points)) {
            return Fail(field, problem);
        }
        return true;
    }

private:
    std::string_view m_Source;
    std::size_t m_Line;
    std::string& m_Error;
};

// Stops at the first problem, with `out` possibly half filled; the caller then drops the
// recording. A "comment" is checked but not kept, so it is gone if the recording is written again.
bool ReadHeader(const Json& h, LineReader& r, InputRecording& out) {
    if (!r.OnlyFields(h, {"recording", "comment", "seed", "scene", "window", "screen", "files"}))
        return false;
    // A const json's operator[] on a missing key is undefined, so every field is asked for first.
    if (!h.contains("recording")) return r.Fail("recording", "is missing");
    const Json& version = h["recording"];
    if (!version.is_number_integer() || version.get<std::int64_t>() != InputRecording::kVersion)
        return r.Fail("recording", fmt::format("must be {}, the version of recordings this game "
                                               "reads",
                                               InputRecording::kVersion));
    if (h.contains("comment") && !h["comment"].is_string())
        return r.Fail("comment", "must be text");
    if (h.contains("seed")) {
        const Json& seed = h["seed"];
        // The parser keeps 18446744073709551615 as an unsigned number, and read as int64 it would
        // be negative. So the unsigned test comes first, and the sign is asked only of numbers
        // stored as signed.
        if (!seed.is_number_unsigned() &&
            !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
            return r.Fail("seed", "must be a whole number from 0 to 18446744073709551615");
        out.seed = seed.get<std::uint64_t>();
    }
    if (!h.contains("scene") || !h["scene"].is_string() ||
        h["scene"].get_ref<const std::string&>().empty())
        return r.Fail("scene", h.contains("scene") ? "must be a scene name" : "is missing");
    out.scene = h["scene"].get<std::string>();
    if (!h.contains("window") || !h["window"].is_boolean())
        return r.Fail("window", h.contains("window") ? "must be true or false" : "is missing");
    out.window = h["window"].get<bool>();
    if (!h.contains("screen")) return r.Fail("screen", "is missing");
    if (!r.Screen(h["screen"], "screen", out.screen)) return false;
    if (h.contains("files")) {
        const Json& files = h["files"];
        if (!files.is_object()) return r.Fail("files", "must be an object of file names");
        for (const auto& [name, value] : files.items()) {
            const std::string field = fmt::format("files.{}", name);
            // The name is checked before its bytes are decoded, so `out.files` gets no key that
            // could hold a path separator.
            if (!IsRecordableFileName(name))
                return r.Fail(field, "is not a plain file name of the data folder");
            // Stays empty both for a value that is not text and for text that does not decode, so
            // one message covers the two cases.
            std::optional<std::string> bytes;
            if (value.is_string()) bytes = DecodeBase64(value.get_ref<const std::string&>());
            if (!bytes) return r.Fail(field, "must be the file's bytes in base64");
            out.files[name] = std::move(*bytes);
        }
    }
    return true;
}

// `index` is the number of frames read so far. A skipped, repeated or reordered frame therefore
// fails at its own line.
bool ReadFrame(const Json& f, std::int64_t index, LineReader& r, RecordedFrame& out) {
    if (!r.OnlyFields(f, {"frame", "dt", "pause", "screen", "events"})) return false;
    if (!f.contains("frame")) return r.Fail("frame", "is missing");
    if (!f["frame"].is_number_integer() || f["frame"].get<std::int64_t>() != index)
        return r.Fail("frame", fmt::format("must be {}, the frame after the one before", index));
    if (!f.contains("dt")) return r.Fail("dt", "is missing");
    const Json& dt = f["dt"];
    // Written as "not inside the range" so that a NaN, for which each comparison is false, would
    // be refused too.
    if (!dt.is_number() || !(dt.get<double>() >= 0.0 && dt.get<double>() <= kMaxFrameSeconds))
        return r.Fail("dt",
                      fmt::format("must be a number of seconds from 0 to {:g}", kMaxFrameSeconds));
    // A step has no sign: -0 reads as 0, so a recording writes back as it reads.
    out.seconds = dt.get<double>() == 0.0 ? 0.0f : static_cast<float>(dt.get<double>());
    if (f.contains("pause")) {
        const Json& pause = f["pause"];
        // An empty list is refused; a frame without pause changes leaves the field out, as the
        // writer does. The order is kept, so [true, false] is a pause followed by a resume before
        // the same frame.
        if (!pause.is_array() || pause.empty() ||
            !std::all_of(pause.begin(), pause.end(), [](const Json& p) { return p.is_boolean(); }))
            return r.Fail("pause", "must be a list of true (pause) and false (resume)");
        for (const Json& p : pause)
            out.pauses.push_back(p.get<bool>());
    }
    if (f.contains("screen")) {
        // Read into a local first, so `out.screen` is set only when both sizes are good. Left
        // unset, it means that this frame records no new screen.
        RecordedScreen screen;
        if (!r.Screen(f["screen"], "screen", screen)) return false;
        out.screen = screen;
    }
    if (!f.contains("events")) return true;
    const Json& events = f["events"];
    if (!events.is_array()) return r.Fail("events", "must be an array of events");
    const ScriptActionRules rules{false, -1.0, 2.0};
    out.events.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string path = fmt::format("events[{}]", i);
        ScriptAction action;
        std::string error;
        // The reader is handed the event's path, so its message goes out without another field
        // name in front.
        if (!ReadScriptAction(events[i], path, rules, action, error)) return r.Fail(error);
        if ((action.kind == Kind::Up || action.kind == Kind::PointerUp) && !action.hasAt) {
            return r.Fail(fmt::format("{}.{}.at", path, action.kind == Kind::Up ? "up" : "pointer"),
                          "is missing (a recorded lift says where)");
        }
        out.events.push_back(action);
    }
    return true;
}

// The inverse of `LineReader::Screen`. The JSON library makes an object of a braced list whose
// elements are all pairs starting with text, and an array of a pair of numbers such as {1280,
// 720}.
Json ScreenJson(const RecordedScreen& s) {
    return {{"pixels", {s.pixels.x, s.pixels.y}}, {"points", {s.points.x, s.points.y}}};
}

}  // namespace

// Allows 1 to 64 ASCII letters, digits, dots, dashes and underscores. Refusing a leading dot rules
// out "." and "..", and "maps/a.json" fails at its slash, so a name cannot lead to another folder.
bool IsRecordableFileName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Looks at the first line alone, so a long recording is not parsed just to tell what it is.
// Parsing with exceptions off gives a discarded value for bad JSON, which is not an object. A
// script laid out over several lines, with just "{" on the first, thus gives false.
bool IsRecording(std::string_view text) {
    const std::string_view first = text.substr(0, text.find('\n'));
    const Json header = Json::parse(first.begin(), first.end(), nullptr, false);
    return header.is_object() && header.contains("recording");
}

// Ends in one of three ways: a recording, a recording with a note about a cut-off last line, or an
// error and no recording.
RecordingReadResult ReadRecording(std::string_view bytes, std::string_view sourceName) {
    RecordingReadResult result;
    if (std::string nul = FindNulByte(bytes, sourceName); !nul.empty()) {
        result.error = std::move(nul);
        return result;
    }
    InputRecording recording;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool haveHeader = false;
    while (start < bytes.size()) {
        // For "a\nb" the first pass finds end 1, takes "a" and moves start to 2. The second finds
        // no newline, takes the one byte left, marks the line as not whole and sets start to 3,
        // which ends the loop.
        const std::size_t end = bytes.find('\n', start);
        const bool whole = end != std::string_view::npos;
        const std::string_view line = bytes.substr(start, (whole ? end : bytes.size()) - start);
        start = whole ? end + 1 : bytes.size();
        // Counted before blank lines are skipped, so messages give the line number a text editor
        // shows.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

        std::string error;
        LineReader r(sourceName, lineNumber, error);
        Json json;
        bool ok = r.Parse(line, json);
        if (ok && !haveHeader) {
            ok = ReadHeader(json, r, recording);
            haveHeader = ok;
        } else if (ok) {
            RecordedFrame frame;
            // The count of frames already kept is the number this one must carry: 0 right after
            // the header.
            ok = ReadFrame(json, static_cast<std::int64_t>(recording.frames.size()), r, frame);
            if (ok) recording.frames.push_back(std::move(frame));
        }
        // A good last line counts even without its newline. If it fails for any reason, bad JSON
        // or a bad field, it is treated as cut off below, whereas the same failure in a line with
        // a newline is an error.
        if (ok) continue;
        // A last line without its newline is where a run stopped mid-write: what came before
        // it still replays. A header cut short leaves nothing to replay.
        if (!whole && haveHeader) {
            // With 3 whole frames, numbered 0 to 2, the note names frame 2. Zero needs its own
            // wording, since the count is unsigned and 0 - 1 would wrap to a huge number.
            const auto frames = recording.frames.size();
            result.note = frames == 0
                              ? fmt::format("{}: line {} is cut off; no whole frame before it",
                                            sourceName, lineNumber)
                              : fmt::format(
                                    "{}: line {} is cut off; replaying up to frame {}, the last "
                                    "whole one",
                                    sourceName, lineNumber, frames - 1);
            break;
        }
        result.error = std::move(error);
        return result;
    }
    // Reached without a header only when there was no line but blank ones; a header that failed
    // has already returned its own error.
    if (!haveHeader) {
        result.error = fmt::format("{}: has no header line (is it empty?)", sourceName);
        return result;
    }
    result.recording = std::move(recording);
    return result;
}

// The frames are not written here. `dump()` without an indent escapes newlines inside strings, so
// the header stays on one line as the reader needs.
std::string WriteRecordingHeader(const InputRecording& recording) {
    Json header = {{"recording", InputRecording::kVersion},
                   {"scene", recording.scene},
                   {"window", recording.window},
                   {"screen", ScreenJson(recording.screen)}};
    if (recording.seed) header["seed"] = *recording.seed;
    Json files = Json::object();
    // File contents can be any bytes, while a JSON string must be valid UTF-8, hence base64.
    for (const auto& [name, bytes] : recording.files)
        files[name] = EncodeBase64(bytes);
    header["files"] = std::move(files);
    return header.dump() + "\n";
}

std::string WriteRecordedFrame(std::int64_t index, const RecordedFrame& frame) {
    // The step is written as the shortest text that reads back as the same float, so replayed
    // frames get exactly the recorded time.
    // -0 would be written as "-0", which reads as the integer 0.
    const float seconds = frame.seconds == 0.0f ? 0.0f : frame.seconds;
    // Put together by hand because the JSON library would store the step as a double: 0.1f would
    // come out as 0.10000000149011612, not 0.1.
    std::string line = fmt::format(R"({{"frame":{},"dt":{})", index, seconds);
    if (!frame.pauses.empty()) line += fmt::format(R"(,"pause":{})", Json(frame.pauses).dump());
    if (frame.screen) line += fmt::format(R"(,"screen":{})", ScreenJson(*frame.screen).dump());
    // An idle frame is just {"frame":7,"dt":0.016}; the reader takes a missing "events" as none.
    if (!frame.events.empty()) {
        Json events = Json::array();
        for (const ScriptAction& e : frame.events)
            events.push_back(WriteScriptAction(e));
        line += fmt::format(R"(,"events":{})", events.dump());
    }
    // The newline marks the line as whole. It comes last, so a write that stops early leaves a
    // line the reader can recognise as cut off.
    line += "}\n";
    return line;
}

// Sends the events in recorded order. `windowPoints` must be the window size in force when the
// frame was recorded, or pointer positions land elsewhere; finger positions do not depend on it.
void SendRecordedEvents(const RecordedFrame& frame, InputCollector& collector,
                        glm::vec2 windowPoints) {
    // Window points are whole numbers: the recorder divided them by the window's size.
    const auto points = [&](glm::dvec2 at) {
        // Recorded positions have a lower-left origin, SDL's a top-left one. In a 1280 x 720
        // window, (0.25, 0.75) becomes (320, 180). Rounding, not truncating, keeps a product that
        // falls just short of a whole number from losing a point.
        return glm::ivec2(static_cast<int>(std::lround(at.x * windowPoints.x)),
                          static_cast<int>(std::lround((1.0 - at.y) * windowPoints.y)));
    };
    for (const ScriptAction& a : frame.events) {
        // Zeroed for each action, so nothing carries over from the last one. Mouse events keep
        // `which` at 0, which is not SDL_TOUCH_MOUSEID, so the collector does not drop them as
        // synthesised.
        SDL_Event event{};
        switch (a.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                event.type = a.kind == Kind::Down   ? SDL_FINGERDOWN
                             : a.kind == Kind::Move ? SDL_FINGERMOTION
                                                    : SDL_FINGERUP;
                event.tfinger.touchId = kRecordedTouchDevice;
                // Recorded finger 0 becomes SDL finger 1, because `InputRecorder` uses id 0 for a
                // free place and a replay may itself be recorded.
                event.tfinger.fingerId = a.index + 1;
                // The recorder wrote 1 - y in double, which gives back SDL's float exactly.
                event.tfinger.x = static_cast<float>(a.at.x);
                event.tfinger.y = static_cast<float>(1.0 - a.at.y);
                event.tfinger.pressure = a.kind == Kind::Up ? 0.0f : 1.0f;
                break;
            case Kind::PointerDown:
            case Kind::PointerUp: {
                const bool down = a.kind == Kind::PointerDown;
                const glm::ivec2 at = points(a.at);
                event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.button = SdlPointerButton(a.index);
                event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = at.x;
                event.button.y = at.y;
                break;
            }
            case Kind::PointerMove: {
                const glm::ivec2 at = points(a.at);
                event.type = SDL_MOUSEMOTION;
                event.motion.x = at.x;
                event.motion.y = at.y;
                break;
            }
            case Kind::KeyDown:
            case Kind::KeyUp:
                event.type = a.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.state = a.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                // `a.index` holds the number of a `Key` here, not a finger or a button.
                event.key.keysym.sym = SdlKeyFor(Key(a.index));
                break;
            // Losing focus is what makes the collector cancel all fingers and let go of held keys
            // and buttons, so one event replays the whole cancel.
            case Kind::Cancel:
                event.type = SDL_WINDOWEVENT;
                event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                break;
            default:
                continue;  // the reader lets no action with a length into a frame
        }
        // Goes in by the same door as live input, so the collector's rules and its observer apply
        // to a replay too.
        collector.HandleEvent(event);
    }
}

}  // namespace engine
