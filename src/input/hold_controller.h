#pragma once

#include <string_view>

#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace game {

/// Turns the first finger on the screen into a start event and a per-frame hold event. It never
/// looks at the game state: whoever listens decides whether a touch matters (the timing power bar
/// listens to the start). With no finger down, the primary pointer button may stand in.
class HoldController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HoldController";
    static void Describe(engine::TypeBuilder<HoldController>& t);

    /// A touch (or a press of the primary pointer button) began; the argument is the unscaled
    /// clock in seconds at that frame.
    static inline engine::Event<float> OnStartTouch;
    /// Each later frame in which that touch (or the button) is still down.
    static inline engine::Event<> OnContinueTouch;

    /// Let the primary pointer button stand in for a finger when no touch is present.
    bool m_DebugWithMouse = true;

    /// One detection pass per frame.
    void OnUpdate() override;

private:
    void HoldCheck();
    void TouchStarted(float startTime);
    void TouchContinues();
};

}  // namespace game
