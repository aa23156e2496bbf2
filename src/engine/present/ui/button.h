#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"
#include "engine/present/ui/button_call.h"
#include "engine/scene/component.h"

namespace engine {

/// A pressable interface element. The UI event system hit-tests the element's Image (or a child's,
/// when the Button sits on an ancestor) and runs the calls wired in scene data: pointer down when
/// a press lands on it, pointer up when that press ends wherever it ends, and a click when it ends
/// over the same button, or when one of its keys goes down. Calls run in list order during the
/// frame's input stage, so a button works while the game is paused.
class Button final : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& t);

    std::vector<ButtonCall> m_OnClick;
    std::vector<ButtonCall> m_OnPointerDown;
    std::vector<ButtonCall> m_OnPointerUp;
    /// A button that is not interactable still blocks the pointer but runs nothing.
    bool m_Interactable = true;
    /// Keys that click the button while it is live ("escape" and the phone's "back" for a
    /// button that backs out of a screen). With several such buttons live, the one drawn on
    /// top takes the key.
    std::vector<Key> m_Keys;
    /// The first Tab on a screen gives this button the keys' focus: the screen's main action.
    bool m_FocusFirst = false;

    /// Runs the pointer-down calls (the UI event system calls these three).
    void PointerDown() { Run(m_OnPointerDown, "m_OnPointerDown"); }
    void PointerUp() { Run(m_OnPointerUp, "m_OnPointerUp"); }
    void Click() { Run(m_OnClick, "m_OnClick"); }

    /// The wiring mistakes of this button, one message per call that names no method its target
    /// declares; scene files refuse a button with any.
    std::vector<std::string> Problems() const;

private:
    void Run(const std::vector<ButtonCall>& calls, std::string_view list);
};

}  // namespace engine
