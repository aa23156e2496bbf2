// Any bytes as a recording: reading either fails with a message or gives a recording that
// writes back to text reading as the same recording, names only files inside the data folder,
// and plays into a collector without tripping the sanitizers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/input_collector.h"
#include "engine/input/input_recording.h"

namespace {

std::string Written(const engine::InputRecording& recording) {
    std::string text = engine::WriteRecordingHeader(recording);
    for (std::size_t i = 0; i < recording.frames.size(); ++i)
        text += engine::WriteRecordedFrame(static_cast<std::int64_t>(i), recording.frames[i]);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::RecordingReadResult read = engine::ReadRecording(bytes, "fuzz.rec");
    if (!read) {
        if (read.error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    const engine::InputRecording& recording = *read.recording;
    // Replaying writes these into the data folder: a name that leaves it is an escape.
    for (const auto& [name, content] : recording.files)
        if (!engine::IsRecordableFileName(name)) __builtin_trap();

    // What the reader accepts, the writer writes back whole, and that reads the same again.
    const std::string once = Written(recording);
    const engine::RecordingReadResult again = engine::ReadRecording(once, "again.rec");
    if (!again || !again.note.empty()) __builtin_trap();
    if (Written(*again.recording) != once) __builtin_trap();

    engine::InputCollector collector;
    engine::RecordedScreen screen = recording.screen;
    // At most 3000 frames, so a huge recording stays quick.
    const std::size_t frames = std::min<std::size_t>(recording.frames.size(), 3000);
    for (std::size_t i = 0; i < frames; ++i) {
        const engine::RecordedFrame& frame = recording.frames[i];
        if (frame.screen) screen = *frame.screen;
        engine::SendRecordedEvents(frame, collector, glm::vec2(screen.points));
        const float pixelsPerPoint =
            static_cast<float>(screen.pixels.x) / static_cast<float>(std::max(1, screen.points.x));
        const engine::InputSnapshot& s =
            collector.EndFrame(glm::vec2(screen.pixels), pixelsPerPoint);
        for (const engine::Touch& touch : s.Touches())
            if (touch.fingerId < 0 || touch.fingerId >= engine::kMaxTouches) __builtin_trap();
    }
    return 0;
}
