/*
 * Steps the world by a constant frame time, stopping early once a quit has been requested.
 */
#include "engine/world/headless_driver.h"

#include <cmath>

#include "engine/world/world.h"

namespace engine {

std::int64_t HeadlessDriver::RunFrames(std::int64_t frames) {
    std::int64_t n = 0;
    // The quit is checked between frames, so the frame in which it comes still counts.
    for (; n < frames && !m_World.QuitRequested(); ++n)
        m_World.Frame(m_FrameSeconds);
    return n;
}

std::int64_t HeadlessDriver::RunSeconds(double seconds) {
    // Rounded so that 1 s at 1/60 s is 60 frames, not 59 from float error.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds / m_FrameSeconds));
    return RunFrames(frames);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, std::int64_t maxFrames) {
    // With `maxFrames` at zero, `done` is never called and the result is false.
    for (std::int64_t n = 0; n < maxFrames && !m_World.QuitRequested(); ++n) {
        m_World.Frame(m_FrameSeconds);
        if (done()) return true;
    }
    return false;
}

}  // namespace engine
