/*
 * Moves the world clock's time scale to a requested value, one step per OnUpdate. ChangeTimeScale
 * checks the request and records the start time, starting scale, target and duration; OnUpdate
 * interpolates between the two scales until that time has passed. A new request during a change
 * overwrites the record and sets out from the scale reached.
 */
#include "camera/time_scale_controller.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace game {

void TimeScaleController::ChangeTimeScale(float timeTarget, float duration) {
    if (!std::isfinite(duration) || duration < 0.0f) {
        engine::Log::Error(
            "TimeScaleController on '{}': ChangeTimeScale duration {} s must be 0 or more; the "
            "time scale is left as it is",
            GetGameObject().Name(), duration);
        return;
    }
    if (!std::isfinite(timeTarget) || timeTarget < 0.0f) {
        engine::Log::Error(
            "TimeScaleController on '{}': ChangeTimeScale target {} must be a time scale of 0 or "
            "more; the time scale is left as it is",
            GetGameObject().Name(), timeTarget);
        return;
    }
    engine::Clock& clock = GetWorld().GetClock();
    if (timeTarget == clock.TimeScale()) {
        m_StartTimeScaleChange = false;
        return;
    }
    m_StartTimeScaleChange = true;
    m_TargetScale = timeTarget;
    m_StartTime = static_cast<float>(clock.UnscaledTime());
    m_Duration = duration;
    m_InitialTimeScale = clock.TimeScale();
}

void TimeScaleController::OnUpdate() {
    if (!m_StartTimeScaleChange) return;
    engine::Clock& clock = GetWorld().GetClock();
    // Real time, so lowering the scale does not slow its own change down.
    const float elapsed = static_cast<float>(clock.UnscaledTime()) - m_StartTime;
    // A duration of 0 gives infinity, which counts as finished even when no time has elapsed, and
    // avoids dividing 0 by 0.
    const float t =
        m_Duration > 0.0f ? elapsed / m_Duration : std::numeric_limits<float>::infinity();
    // The end stores the exact target, so a later request for the same scale compares equal in
    // ChangeTimeScale.
    if (t > 1.0f) {
        clock.SetTimeScale(m_TargetScale);
        m_StartTimeScaleChange = false;
        return;
    }
    // From 1 to 0.2 with a quarter of the time gone, t = 0.25 gives s = 0.0625 * 2.5 = 0.15625 and
    // a scale of 0.875.
    const float s = glm::clamp(t * t * (3.0f - 2.0f * t), 0.0f, 1.0f);
    clock.SetTimeScale(m_InitialTimeScale + (m_TargetScale - m_InitialTimeScale) * s);
}

}  // namespace game
