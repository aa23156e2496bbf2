#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input_recording.h"

namespace engine {

/// Writes a recording as the run goes: the header when it starts, then one line per frame,
/// flushed to the file as soon as the frame has run, so a run that ends any way at all (quit,
/// window closed, killed, crashed) leaves a recording that replays up to its last frame.
///
/// It sees every SDL event the input collector gets (`Observe`, wired through
/// `InputCollector::SetObserver`), from the window, a script or the bot alike, and keeps those
/// that change the collector's state.
class InputRecorder {
public:
    /// Creates (truncating) `path` and writes `header` (its frames are ignored). Null, with
    /// `error` naming the file, when it cannot be written.
    static std::unique_ptr<InputRecorder> Start(const std::filesystem::path& path,
                                                const InputRecording& header, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// An event the collector got for the coming frame.
    void Observe(const SDL_Event& event);
    /// The app pauses (true) or resumes (false) before the coming frame.
    void SetPaused(bool paused);
    /// The screen before the coming frame (recorded when it changes).
    void SetScreen(const RecordedScreen& screen);
    /// Writes the frame that has just run, `seconds` of real time long. False once the file
    /// could not be written (logged once; the run goes on).
    bool EndFrame(float seconds);

    std::int64_t FramesWritten() const { return m_Frames; }

private:
    InputRecorder(std::FILE* file, std::filesystem::path path, const RecordedScreen& screen);
    int FingerFor(SDL_FingerID id, bool goingDown);

    std::FILE* m_File;
    std::filesystem::path m_Path;
    RecordedScreen m_Screen;
    bool m_Failed = false;
    std::int64_t m_Frames = 0;
    RecordedFrame m_Frame;
    // The SDL finger held by each recorded finger number; 0 when free. The collector tracks at
    // most as many fingers as a recording can name.
    std::array<SDL_FingerID, kMaxTouches> m_Fingers{};
    std::array<bool, kMaxTouches> m_FingerDown{};
};

}  // namespace engine
