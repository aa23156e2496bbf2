#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"

namespace app {

class AppWorld;

/// The run's input from a file and its recording: a scripted timeline or a recording to
/// replay (--input), and the recording this run makes (--record). A replay feeds each recorded
/// frame's pauses, screen changes and events in before the frame, and the frame runs with the
/// recorded time step. Pauses and screen changes go through here so a recording holds them.
class RecordAndReplay {
public:
    RecordAndReplay(AppOptions& options, AppWorld& game);
    ~RecordAndReplay();

    /// Reads --input. A recording sets the run's seed and first scene and seeds the data folder
    /// with its files; the exit code on failure (2 for a bad file), else 0.
    int Load();
    /// Starts --record, before the first scene `firstScene` loads; false (logged) on failure.
    bool StartRecording(const std::string& firstScene);

    bool Replaying() const { return m_Replay.has_value(); }
    /// The recording being replayed; only while Replaying().
    const engine::InputRecording& Replay() const { return *m_Replay; }
    /// Feeds the next recorded frame's changes and events; its time step, or none at the end.
    std::optional<float> NextFrame();
    /// The time step of the frame NextFrame would feed, without feeding it.
    std::optional<float> NextSeconds() const;

    /// Pauses or resumes the game, as a focus change does.
    void SetPaused(bool paused);
    /// The screen the game lays out against.
    void SetGameScreen(const engine::RecordedScreen& next);
    /// Writes the frame just run, with its time step, to the recording.
    void EndFrame(float seconds);
    /// Logs how far a replay got.
    void LogReplayEnd() const;
    /// Closes the recording: nothing after this is in it.
    void StopRecording() { m_Recorder.reset(); }

private:
    int SeedDataFolder();
    /// Writes the recorded `name` into the fresh data folder; false, logged, when it cannot or
    /// another file is in its place.
    bool SeedFile(const std::string& name);

    AppOptions& m_Options;
    AppWorld& m_Game;
    std::optional<engine::InputRecording> m_Replay;
    std::size_t m_ReplayFrame = 0;
    std::unique_ptr<engine::InputRecorder> m_Recorder;
    engine::RecordedScreen m_Screen;
};

}  // namespace app
