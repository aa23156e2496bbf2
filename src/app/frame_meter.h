#pragma once

#include <chrono>
#include <string>

#include "engine/time/frame_rate_meter.h"

namespace engine {
class World;
}

namespace app {

/// Times a drawn run's frames for --fps: where each frame's wall time went (drawing, outside
/// drawing, waiting for its slot) and the CPU time of the process and of the game's thread, one
/// log line a second.
class FrameMeter {
public:
    explicit FrameMeter(engine::World& world);

    /// Time the frame just drawn spends waiting for the next one's slot, and the CPU time the
    /// waiting itself spins (the pacing's last millisecond): neither is the game's work.
    void AddWaiting(double seconds, double spunCpuSeconds = 0.0);
    /// Ends the frame, which drew for `drawingSeconds` (recording, submitting, presenting),
    /// and starts the next; logs each full second.
    void EndFrame(double drawingSeconds);
    /// Logs the frames since the last line, so a run shorter than a second still gets one.
    void Flush();

    /// CPU time of the game's own thread so far.
    static double ThreadCpuSeconds();

private:
    void Log(const engine::FrameRateReport& report) const;

    using Steady = std::chrono::steady_clock;
    engine::World& m_World;
    engine::FrameRateMeter m_Meter;
    Steady::time_point m_FrameStart;
    double m_CpuStart;
    double m_ThreadCpuStart;
    double m_Waited = 0.0;
    double m_SpunCpu = 0.0;
};

}  // namespace app
