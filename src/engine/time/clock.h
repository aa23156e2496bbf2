#pragma once

namespace engine {

/// The game clocks. Frame time follows the global time scale; the unscaled clock does not. One
/// frame's time is capped so that a stall (a breakpoint, a slow load) does not flood the physics.
class Clock {
public:
    /// Scaled seconds of the current frame; inside physics-step hooks, the physics step length.
    float DeltaTime() const { return m_InPhysicsStep ? m_FixedDeltaTime : m_DeltaTime; }
    /// Unscaled seconds of the current frame (capped like the scaled one).
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    /// Scaled seconds since the clock started.
    double Time() const { return m_Time; }
    /// Real seconds since the clock started, ignoring the time scale.
    double UnscaledTime() const { return m_UnscaledTime; }
    /// Seconds of real time over every frame, paused or not (each frame capped as the others):
    /// what input that goes on while the game stands still (a tap on a pause screen) is timed by.
    /// Equal to UnscaledTime() until the first pause.
    double RealTime() const { return m_RealTime; }
    /// Length of one physics step in scaled seconds; usually 0.02 s.
    float FixedDeltaTime() const { return m_FixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    /// Global time scale: 1 is normal speed, 0 pauses gameplay, 0.5 is slow motion.
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale);
    /// Longest unscaled frame the clocks accept; usually 0.1 s.
    float MaximumDeltaTime() const { return m_MaximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);
    /// Frames begun since the clock started.
    long FrameCount() const { return m_FrameCount; }
    bool InPhysicsStep() const { return m_InPhysicsStep; }
    /// While paused (window lost focus) frames advance no game time.
    bool Paused() const { return m_Paused; }

    /// Starts a frame of `unscaledSeconds` of real time.
    void BeginFrame(float unscaledSeconds);
    /// Takes whole physics steps from the accumulated scaled time; false when none is due.
    bool TakePhysicsStep();
    void SetInPhysicsStep(bool inStep) { m_InPhysicsStep = inStep; }
    void SetPaused(bool paused) { m_Paused = paused; }

private:
    float m_DeltaTime = 0.0f;
    float m_UnscaledDeltaTime = 0.0f;
    double m_Time = 0.0;
    double m_UnscaledTime = 0.0;
    double m_RealTime = 0.0;
    double m_Accumulator = 0.0;
    float m_FixedDeltaTime = 0.02f;
    float m_TimeScale = 1.0f;
    float m_MaximumDeltaTime = 0.1f;
    long m_FrameCount = 0;
    bool m_InPhysicsStep = false;
    bool m_Paused = false;
};

}  // namespace engine
