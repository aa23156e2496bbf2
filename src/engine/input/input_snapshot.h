#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "engine/input/button_state.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

/// Most fingers tracked at once; further fingers are ignored until one lifts.
inline constexpr int kMaxTouches = 10;
/// Pointer buttons: 0 primary (left, or the first finger), 1 secondary (right), 2 middle.
inline constexpr int kPointerButtonCount = 3;

/// One frame's input, as the components read it. Positions are pixels with the origin at the
/// lower-left corner of the screen. Built by `InputCollector::EndFrame`; read-only for everyone
/// else. Holds no heap memory, so copying one per frame is cheap.
class InputSnapshot {
public:
    /// Fingers in this frame, including those in their last (`Ended`/`Canceled`) frame.
    int TouchCount() const { return m_TouchCount; }
    /// Touch `index` (0 = the finger that went down first); in the order fingers went down.
    /// Out of range gives an empty touch (fingerId -1, phase `Canceled`).
    const Touch& GetTouch(int index) const;
    /// All touches of this frame, in the order of `GetTouch`.
    std::span<const Touch> Touches() const { return {m_Touches.data(), size_t(m_TouchCount)}; }

    /// The pointer button went down in this frame (0 primary, 1 secondary, 2 middle).
    bool GetMouseButtonDown(int button) const { return Button(button).down; }
    /// The pointer button is down in this frame.
    bool GetMouseButton(int button) const { return Button(button).held; }
    /// The pointer button was let go of in this frame.
    bool GetMouseButtonUp(int button) const { return Button(button).up; }
    /// The pointer in pixels, lower-left origin: the mouse, or the finger acting as the pointer.
    /// Keeps its last value when nothing moves it.
    glm::vec2 MousePosition() const { return m_PointerPosition; }
    /// Where the primary button went down, in pixels, if it went down in this frame: what a
    /// press-on-an-object layer ray casts from (the pointer may have moved on by frame end).
    std::optional<glm::vec2> PrimaryPressThisFrame() const;
    /// Where the primary button last went down, in pixels (also after it was let go).
    glm::vec2 PrimaryPressPosition() const { return m_PressPosition; }
    /// The primary button's last press began over a live interface element.
    bool PrimaryPressOnInterface() const { return m_PressOnInterface; }
    /// The primary button's last press came from the keyboard's or a gamepad's finger.
    bool PrimaryPressByKeys() const { return m_PressByKeys; }

    /// The same frame as the game sees it: touches that began over the interface are left out
    /// (the others keep their order), and so is the primary button while its press began there.
    /// The pointer's position and the keys are unchanged.
    InputSnapshot ForGame() const;

    /// The key went down in this frame; key repeats do not count.
    bool GetKeyDown(Key key) const { return KeyState(key).down; }
    /// The key is down in this frame.
    bool GetKey(Key key) const { return KeyState(key).held; }
    /// The key was let go of in this frame.
    bool GetKeyUp(Key key) const { return KeyState(key).up; }
    /// Some key (or a gamepad's button) has gone down since the game started.
    bool KeysUsed() const { return m_KeysUsed; }

    /// Drawable size in pixels.
    glm::vec2 ScreenSize() const { return m_ScreenSize; }
    float ScreenWidth() const { return m_ScreenSize.x; }
    float ScreenHeight() const { return m_ScreenSize.y; }

private:
    friend class InputCollector;

    ButtonState Button(int button) const;
    ButtonState KeyState(Key key) const;

    std::array<Touch, kMaxTouches> m_Touches{};
    int m_TouchCount = 0;
    std::array<ButtonState, kPointerButtonCount> m_Buttons{};
    std::array<ButtonState, kKeyCount> m_Keys{};
    glm::vec2 m_PointerPosition{0.0f};
    glm::vec2 m_PressPosition{0.0f};
    glm::vec2 m_ScreenSize{0.0f};
    bool m_PressOnInterface = false;
    bool m_PressByKeys = false;
    bool m_KeysUsed = false;
};

}  // namespace engine
