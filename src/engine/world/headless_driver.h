#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class World;

/// Runs the loop without a window at a fixed frame time: tests, benchmarks and the app's
/// headless mode. The same inputs and seed give the same run.
class HeadlessDriver {
public:
    /// `frameSeconds` of real time per frame; usually 1/60 s.
    explicit HeadlessDriver(World& world, float frameSeconds = 1.0f / 60.0f)
        : m_World(world), m_FrameSeconds(frameSeconds) {}

    /// Runs `frames` frames, or fewer when the game asks to quit. Returns the frames run.
    std::int64_t RunFrames(std::int64_t frames);
    /// Runs until `seconds` of real (unscaled) time have passed, or the game quits.
    std::int64_t RunSeconds(double seconds);
    /// Runs frames until `done` returns true (checked after each frame) or `maxFrames` pass.
    /// Returns true when `done` was met.
    bool RunUntil(const std::function<bool()>& done, std::int64_t maxFrames);
    float FrameSeconds() const { return m_FrameSeconds; }

private:
    World& m_World;
    float m_FrameSeconds;
};

}  // namespace engine
