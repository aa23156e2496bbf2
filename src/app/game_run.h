#pragma once

#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/app_world.h"
#include "app/pictures.h"
#include "app/quit_signals.h"
#include "app/record_and_replay.h"
#include "app/session.h"
#include "engine/platform/content_folder.h"

namespace app {

class AutoplayBot;
class VideoSession;

/// One run of the game, built from its options: the game's world, recording and replay, the
/// bot, the pictures and the session that shows it all (a window, or headless). The frame is
/// one Step, so any driver can run it: GameApp's loop on the desktop, a browser's animation
/// frame. The sessions reach the run's parts and shared calls through it.
class GameRun {
public:
    explicit GameRun(AppOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Everything before the first frame; the exit code when the run ends before it (a bad
    /// flag's file, --check-scenes, no display).
    std::optional<int> Start();
    /// One frame; false once the run is over. Never blocks.
    bool Step();
    /// Blocks until the next frame is due; for a desktop loop only.
    void WaitForNextFrame();
    /// Ends the run after its last step; the process's exit code.
    int Finish();

    // What the sessions share.
    const AppOptions& Options() const { return m_Options; }
    const engine::platform::ContentFolder& Content() const { return *m_Content; }
    AppWorld& Game() { return m_Game; }
    RecordAndReplay& Tape() { return m_Tape; }
    Pictures& GetPictures() { return m_Pictures; }
    /// Null unless --autoplay.
    AutoplayBot* Bot() { return m_Bot.get(); }

    /// Every session's frame: the game's frame, its line in the recording and in the state
    /// hashes, and the quit a signal asks for, at the frame's end.
    void Frame(float seconds);
    /// The drawable and the screen the game lays out against (a replay keeps its recorded one).
    void SetScreen(glm::ivec2 pixels, glm::ivec2 points);
    /// Loads the first scene (and starts recording before it); false when it cannot.
    bool StartFirstScene();
    /// The state hash of the game as it stands, on the console.
    void PrintStateHash();
    /// 128 + the signal that ended the run, or 0.
    int InterruptedCode() const;
    /// Prints the state hash (unless printed already), ends the game and writes the sound
    /// file; `code`, or 1 when the sound file could not be written.
    int End(int code);

private:
    std::optional<int> StartGame();
    bool StartStateHashes();
    void StartBot();
    bool WriteAudio();

    AppOptions m_Options;
    std::optional<engine::platform::ContentFolder> m_Content;
    std::unique_ptr<VideoSession> m_Video;
    AppWorld m_Game;
    RecordAndReplay m_Tape{m_Options, m_Game};
    std::ofstream m_StateHashes;
    bool m_HashPrinted = false;
    std::unique_ptr<AutoplayBot> m_Bot;
    std::unique_ptr<Session> m_Session;
    // After the session: it draws with the window's renderer.
    Pictures m_Pictures{m_Options, m_Game.World(), m_Game.ReloadErrors()};
    /// The exit code of a session that could not begin.
    std::optional<int> m_NotBegun;
};

}  // namespace app
