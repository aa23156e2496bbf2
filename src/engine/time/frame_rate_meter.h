#pragma once

#include <optional>
#include <string>

namespace engine {

/// Where one frame's wall time went, in seconds. What is left of `total` after drawing and
/// waiting is the frame's own work outside drawing (input, the world's update, physics, sound).
struct FrameTimes {
    double total = 0.0;
    /// Recording, submitting and presenting the picture, the driver's rasterising included.
    double drawing = 0.0;
    /// Asleep, holding the frame rate (not part of the frame's cost).
    double waiting = 0.0;
    /// CPU time of the whole process over the frame, every thread (the driver's too).
    double cpu = 0.0;
    /// CPU time of the game's own thread alone: the part of the frame no other thread can take
    /// over (a software renderer's vertex work and binning run here too).
    double gameThreadCpu = 0.0;
};

/// The sums of a run of frames, as FrameRateMeter reports them.
struct FrameRateReport {
    int frames = 0;
    FrameTimes sum;
    /// The longest single frame, in seconds: a second can average 60 fps around one frame that
    /// a player sees stall.
    double longest = 0.0;

    double FramesPerSecond() const;
    /// Per-frame averages in milliseconds.
    double FrameMs() const { return PerFrameMs(sum.total); }
    double DrawingMs() const { return PerFrameMs(sum.drawing); }
    double OutsideMs() const { return PerFrameMs(Outside()); }
    double WaitingMs() const { return PerFrameMs(sum.waiting); }
    double CpuMs() const { return PerFrameMs(sum.cpu); }
    double GameThreadCpuMs() const { return PerFrameMs(sum.gameThreadCpu); }
    /// The share of the busy time (the frame less its waiting) spent outside drawing, 0 to 1.
    double OutsideShare() const;
    /// "fps 59.8: 16.7 ms a frame, drawing 12.1 ms, outside drawing 2.3 ms (16%), waiting 2.3 ms,
    /// CPU 31.0 ms (game thread 6.1 ms), longest 17.9 ms", one line for the log that a script
    /// can read.
    std::string ToString() const;

private:
    double Outside() const;
    double PerFrameMs(double seconds) const;
};

/// Sums frame times over periods of wall time and hands back each full period's report, so a
/// running game can log its frame rate once a second.
class FrameRateMeter {
public:
    explicit FrameRateMeter(double periodSeconds = 1.0) : m_Period(periodSeconds) {}

    /// Adds a finished frame; returns the period's report once `periodSeconds` of frames are in,
    /// and starts the next period.
    std::optional<FrameRateReport> Add(const FrameTimes& frame);
    /// The report of the frames added since the last one, if any (the end of a run), and starts
    /// the next period.
    std::optional<FrameRateReport> Flush();

private:
    double m_Period;
    FrameRateReport m_Current;
};

}  // namespace engine
