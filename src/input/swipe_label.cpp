/*
 * While enabled, it listens to the static swipe event and rewrites the label as the prefix plus a
 * direction word.
 */
#include "input/swipe_label.h"

#include "engine/ui/text.h"
#include "input/swipe_controller.h"

namespace game {

void SwipeLabel::Describe(engine::TypeBuilder<SwipeLabel>& t) {
    t.Field("m_Label", &SwipeLabel::m_Label, true).Field("m_Prefix", &SwipeLabel::m_Prefix);
}

void SwipeLabel::OnEnable() {
    SwipeController::OnSwipe.Add(this, &SwipeLabel::SwipeController_OnSwipe);
}

void SwipeLabel::OnDisable() {
    SwipeController::OnSwipe.Remove(this, &SwipeLabel::SwipeController_OnSwipe);
}

// The x axis is tested first, so y counts only when x is zero; (0, 0) would read "down".
std::string_view SwipeLabel::DirectionName(glm::vec2 direction) {
    if (direction.x > 0.0f) return "right";
    if (direction.x < 0.0f) return "left";
    return direction.y > 0.0f ? "up" : "down";
}

void SwipeLabel::SwipeController_OnSwipe(glm::vec2 direction) {
    if (engine::Text* label = m_Label.Get())
        label->SetText(m_Prefix + std::string(DirectionName(direction)));
}

}  // namespace game
