#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class TimeScaleController;

/// A button's way into the time-scale easing: each Toggle eases between normal speed and slow
/// motion, so a scene can offer slow motion with no code of its own.
class SlowMotionToggle : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SlowMotionToggle";
    static void Describe(engine::TypeBuilder<SlowMotionToggle>& t);

    /// The controller that does the easing.
    engine::Ref<TimeScaleController> m_Controller;
    /// The time scale of slow motion.
    float m_SlowScale = 0.25f;
    /// Real seconds each change takes.
    float m_Duration = 0.5f;

    /// Eases into slow motion, or back to normal speed when slow motion was asked for last.
    void Toggle();

    /// Slow motion was asked for last.
    bool Slow() const { return m_Slow; }

private:
    bool m_Slow = false;
};

}  // namespace game
