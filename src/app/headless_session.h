#pragma once

#include <chrono>
#include <cstdint>

#include "app/session.h"

namespace app {

class GameRun;

/// A run without a window: fixed frames of 1/60 s (a replay's own steps) on the offscreen
/// screen, up to --seconds or --frames, the bot's end or a replay's; pictures are drawn only
/// for the frames kept. Its last lines are the state hash and the bot's verdict.
class HeadlessSession : public Session {
public:
    explicit HeadlessSession(GameRun& run);

    bool Begin() override;
    bool Step() override;
    /// Only a watched run waits, so that edits made during the run land in it.
    void WaitForNextFrame() override;
    int End() override;

private:
    /// How many frames the run may take.
    std::int64_t FrameBudget() const;

    GameRun& m_Run;
    std::int64_t m_Frames = 0;
    std::int64_t m_Frame = 0;
    std::chrono::steady_clock::time_point m_Start;
};

}  // namespace app
