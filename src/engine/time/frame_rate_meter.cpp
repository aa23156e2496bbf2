/*
 * Adds finished frames into one running report and hands it out once their summed wall time
 * reaches the period, then starts again from zero. Flush() does the handing out for both a full
 * period and a caller that wants a partial one. The averages are worked out from the sums when a
 * report is asked for them.
 */
#include "engine/time/frame_rate_meter.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

double FrameRateReport::FramesPerSecond() const {
    // With no time summed the rate is 0, not a division by zero.
    return sum.total > 0.0 ? frames / sum.total : 0.0;
}

double FrameRateReport::Outside() const {
    // Clock readings taken apart can leave a hair of negative time; it is none.
    return std::max(0.0, sum.total - sum.drawing - sum.waiting);
}

double FrameRateReport::PerFrameMs(double seconds) const {
    return frames > 0 ? seconds * 1000.0 / frames : 0.0;
}

double FrameRateReport::OutsideShare() const {
    const double busy = sum.drawing + Outside();
    return busy > 0.0 ? Outside() / busy : 0.0;
}

std::string FrameRateReport::ToString() const {
    return fmt::format(
        "fps {:.1f}: {:.1f} ms a frame, drawing {:.1f} ms, outside drawing {:.1f} ms ({:.0f}%), "
        "waiting {:.1f} ms, CPU {:.1f} ms (game thread {:.1f} ms), longest {:.1f} ms",
        FramesPerSecond(), FrameMs(), DrawingMs(), OutsideMs(), OutsideShare() * 100.0, WaitingMs(),
        CpuMs(), GameThreadCpuMs(), longest * 1000.0);
}

std::optional<FrameRateReport> FrameRateMeter::Add(const FrameTimes& frame) {
    ++m_Current.frames;
    m_Current.sum.total += frame.total;
    m_Current.sum.drawing += frame.drawing;
    m_Current.sum.waiting += frame.waiting;
    m_Current.sum.cpu += frame.cpu;
    m_Current.sum.gameThreadCpu += frame.gameThreadCpu;
    m_Current.longest = std::max(m_Current.longest, frame.total);
    // The period ends on a whole frame, so a report can cover a little more than `m_Period`; the
    // excess is not carried over.
    if (m_Current.sum.total < m_Period) return std::nullopt;
    return Flush();
}

std::optional<FrameRateReport> FrameRateMeter::Flush() {
    if (m_Current.frames == 0) return std::nullopt;
    FrameRateReport report = m_Current;
    m_Current = {};
    return report;
}

}  // namespace engine
