#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace game {

/// Recognises a quick straight flick of the first finger and reports it as one of four unit
/// directions. It never looks at the game state; anyone who wants swipes listens to OnSwipe.
/// With the debug switch on, arrow keys raise the same events.
class SwipeController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SwipeController";
    static void Describe(engine::TypeBuilder<SwipeController>& t);

    /// A swipe was recognised; the argument is (1, 0), (-1, 0), (0, 1) or (0, -1).
    static inline engine::Event<glm::vec2> OnSwipe;

    /// The longest touch that still counts as a swipe, seconds of the unscaled clock.
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    /// The shortest swipe, in screen widths (vertical swipes are measured in widths too).
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;

    /// Let the desktop's stand-ins raise swipes too: the arrow keys, and flicks of the mouse.
    bool m_DebugWithArrowKeys = true;

    /// One detection pass per frame.
    void OnUpdate() override { SwipeCheck(); }
    /// One detection pass: the touch with index 0, then the arrow keys.
    void SwipeCheck();

    /// Where the current touch began, in screen widths from the lower-left corner.
    glm::vec2 StartPos() const { return m_StartPos; }
    /// Unscaled clock, seconds, when the current touch began.
    float StartTime() const { return m_StartTime; }

private:
    void Swiped(glm::vec3 swipeDirection);

    glm::vec2 m_StartPos{0.0f};
    float m_StartTime = 0.0f;
};

}  // namespace game
