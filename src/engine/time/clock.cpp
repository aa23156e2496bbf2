#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::SetFixedDeltaTime(float seconds) {
    // A zero or negative step would make the physics loop spin for ever.
    if (std::isfinite(seconds) && seconds > 1e-5f) m_FixedDeltaTime = seconds;
}

void Clock::SetTimeScale(float scale) {
    if (std::isfinite(scale)) m_TimeScale = std::max(0.0f, scale);
}

void Clock::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) m_MaximumDeltaTime = seconds;
}

void Clock::BeginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    ++m_FrameCount;
    m_RealTime += std::min(unscaledSeconds, m_MaximumDeltaTime);
    if (m_Paused) {
        m_UnscaledDeltaTime = 0.0f;
        m_DeltaTime = 0.0f;
        return;
    }
    m_UnscaledDeltaTime = std::min(unscaledSeconds, m_MaximumDeltaTime);
    m_UnscaledTime += m_UnscaledDeltaTime;
    m_DeltaTime = m_UnscaledDeltaTime * m_TimeScale;
    m_Time += m_DeltaTime;
    m_Accumulator += m_DeltaTime;
}

bool Clock::TakePhysicsStep() {
    // A small tolerance keeps float rounding from dropping a step that is due (0.1 s of frame
    // time must give 5 steps of 0.02 s, not 4).
    if (m_Accumulator + 1e-6 < m_FixedDeltaTime) return false;
    m_Accumulator -= m_FixedDeltaTime;
    if (m_Accumulator < 0.0) m_Accumulator = 0.0;
    return true;
}

}  // namespace engine
