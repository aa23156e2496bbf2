/*
 * Answers lookups into one frame's input, giving an empty value for an index out of range, and
 * derives the game's view by filtering a copy of the frame.
 */
#include "engine/input/input_snapshot.h"

namespace engine {

const Touch& InputSnapshot::GetTouch(int index) const {
    static const Touch kNone{};
    if (index < 0 || index >= m_TouchCount) return kNone;
    return m_Touches[index];
}

std::optional<glm::vec2> InputSnapshot::PrimaryPressThisFrame() const {
    if (!m_Buttons[0].down) return std::nullopt;
    return m_PressPosition;
}

InputSnapshot InputSnapshot::ForGame() const {
    InputSnapshot game = *this;
    game.m_TouchCount = 0;
    // Reads this frame's touches while writing into the copy, so closing the gaps cannot overwrite
    // a touch still to be read.
    for (const Touch& touch : Touches())
        if (!touch.onInterface) game.m_Touches[size_t(game.m_TouchCount++)] = touch;
    if (m_PressOnInterface) game.m_Buttons[0] = {};
    return game;
}

ButtonState InputSnapshot::Button(int button) const {
    if (button < 0 || button >= kPointerButtonCount) return {};
    return m_Buttons[button];
}

ButtonState InputSnapshot::KeyState(Key key) const {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return {};
    return m_Keys[index];
}

}  // namespace engine
