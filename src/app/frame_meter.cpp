/*
 * Splits each frame's wall and CPU time into the figures the meter adds up. AddWaiting gathers the
 * waits between two frames, and EndFrame reports them with the clocks' advance since the last
 * call, then starts over.
 */
#include "app/frame_meter.h"

#include <ctime>

#include "engine/log/log.h"
#include "engine/world/world.h"

namespace app {
namespace {

// Seconds and nanoseconds joined: 2 s and 500000000 ns give 2.5.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// CPU time of every thread of the process: the driver's rasterising threads count too.
double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

}  // namespace

FrameMeter::FrameMeter(engine::World& world)
    : m_World(world),
      m_FrameStart(Steady::now()),
      m_CpuStart(ProcessCpuSeconds()),
      m_ThreadCpuStart(ThreadCpuSeconds()) {}

double FrameMeter::ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void FrameMeter::AddWaiting(double seconds, double spunCpuSeconds) {
    m_Waited += seconds;
    m_SpunCpu += spunCpuSeconds;
}

void FrameMeter::EndFrame(double drawingSeconds) {
    const double cpu = ProcessCpuSeconds();
    const double threadCpu = ThreadCpuSeconds();
    const Steady::time_point end = Steady::now();
    // The waiting's spin is taken off the thread's time only: 9 ms used with 1 ms spun reports 8
    // ms, while the process figure keeps all of it.
    const engine::FrameTimes times{std::chrono::duration<double>(end - m_FrameStart).count(),
                                   drawingSeconds, m_Waited, cpu - m_CpuStart,
                                   threadCpu - m_ThreadCpuStart - m_SpunCpu};
    if (const auto report = m_Meter.Add(times)) Log(*report);
    // The readings above open the next frame, so no time falls between two frames and the cost of
    // logging counts in the next.
    m_FrameStart = end;
    m_CpuStart = cpu;
    m_ThreadCpuStart = threadCpu;
    m_Waited = 0.0;
    m_SpunCpu = 0.0;
}

void FrameMeter::Flush() {
    if (const auto report = m_Meter.Flush()) Log(*report);
}

void FrameMeter::Log(const engine::FrameRateReport& report) const {
    engine::Log::Info("{} in {}", report.ToString(), m_World.GetScene().Name());
}

}  // namespace app
