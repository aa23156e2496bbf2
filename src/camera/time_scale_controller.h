#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// Eases the global time scale from its current value to a target over a span of real
/// (unscaled) time with a smoothstep, on request. It has no designer values; whatever the level
/// wires up (a button, a scene event) calls ChangeTimeScale.
class TimeScaleController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TimeScaleController";

    /// Starts easing toward `timeTarget` (a time scale, >= 0) over `duration` unscaled seconds
    /// (0: at once in the next easing step). Asking for the scale already in force stops a change
    /// in progress where it stands. A negative or non-finite duration or target is refused with
    /// an error.
    void ChangeTimeScale(float timeTarget, float duration);

    /// One easing step.
    void OnUpdate() override;

    /// A change is in progress.
    bool Changing() const { return m_StartTimeScaleChange; }

private:
    bool m_StartTimeScaleChange = false;
    float m_InitialTimeScale = 1.0f;
    float m_TargetScale = 1.0f;
    float m_StartTime = 0.0f;
    float m_Duration = 0.0f;
};

}  // namespace game
