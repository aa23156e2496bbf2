#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_collector.h"
#include "engine/input/script_action.h"

namespace engine {

/// The screen a run lays out against: the drawable in pixels and the window in points (which
/// mouse events are measured in); equal when headless.
struct RecordedScreen {
    glm::ivec2 pixels{0};
    glm::ivec2 points{0};
    bool operator==(const RecordedScreen&) const = default;
};

/// One frame of a recorded run: its real time step, what changed in the app before it (focus,
/// screen size) and every input event the game received for it, in the order received.
struct RecordedFrame {
    float seconds = 0.0f;
    /// The app's calls to pause (true) or resume (false), in order.
    std::vector<bool> pauses;
    std::optional<RecordedScreen> screen;
    /// Instants only: down, move and up of fingers, the pointer and keys, and cancel.
    std::vector<ScriptAction> events;
};

/// Everything a run depends on besides the game's own files: enough to run it again, frame for
/// frame. Its file is described in docs/scripted-input.md.
struct InputRecording {
    static constexpr int kVersion = 1;

    /// The seed of the game's randomness; none: the default seed.
    std::optional<std::uint64_t> seed;
    /// The first scene.
    std::string scene;
    /// Whether the run had a window (the outside services present themselves differently).
    bool window = false;
    RecordedScreen screen;
    /// Files of the data folder as they were before the first scene, by name: the save and
    /// the settings. A name that is absent was absent then.
    std::map<std::string, std::string> files;
    std::vector<RecordedFrame> frames;
};

/// A read recording, or why there is none. A recording whose last line is cut off (its run
/// ended mid-write) is good up to its last whole frame; `note` then says where it stops.
struct RecordingReadResult {
    std::optional<InputRecording> recording;
    std::string error;
    std::string note;
    explicit operator bool() const { return recording.has_value(); }
};

/// Whether `text` is a recording rather than a timeline: its first line is an object with a
/// "recording" field.
bool IsRecording(std::string_view text);

/// Reads a recording from its bytes; `sourceName` starts every message ("run.rec: line 4:
/// events[1].down.at: must be ..."). Never throws; the same bytes always give the same result.
RecordingReadResult ReadRecording(std::string_view bytes, std::string_view sourceName);

/// The first line of a recording's file, its newline included (no frames).
std::string WriteRecordingHeader(const InputRecording& recording);
/// The line of frame `index`, its newline included.
std::string WriteRecordedFrame(std::int64_t index, const RecordedFrame& frame);

/// Whether a data-folder file name may be carried in a recording: a plain name of letters,
/// digits, '.', '-' and '_', not starting with '.', so replaying never writes outside the folder.
bool IsRecordableFileName(std::string_view name);

/// Sends a frame's events to `collector` as the SDL events they were recorded from;
/// `windowPoints` is the window size the pointer's positions are measured against.
void SendRecordedEvents(const RecordedFrame& frame, InputCollector& collector,
                        glm::vec2 windowPoints);

}  // namespace engine
