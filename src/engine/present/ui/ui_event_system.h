#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/interface_probe.h"
#include "engine/present/ui/ui_draw_order.h"
#include "engine/present/ui/ui_raycast.h"
#include "engine/world/world_system.h"

namespace engine {

class Button;
class Canvas;
class InputSnapshot;
class RectTransform;
class World;

/// Routes the primary pointer to the interface, in the frame's input stage. Make it after the
/// input system has been added to the world (systems run in the order added): it adds itself to
/// the world's frame, as the world's UiEventSystem service and as the input system's interface
/// probe, and leaves all three when destroyed. As the probe it tells the input system that a
/// touch or press beginning on a live button, or anywhere while a modal overlay shows, belongs
/// to the interface, so the game's touch controls never see it.
///
/// Each frame, in order:
///   1. every live canvas is laid out against the world's screen size;
///   2. a release of the primary button goes to the button the press landed on: its pointer-up
///      calls, then its click calls when the pointer is still over that same button (and it is
///      still live and interactable);
///   3. a press hit-tests front to back (see UiRaycaster); the button on the topmost element, or
///      on its nearest ancestor, runs its pointer-down calls;
///   4. a key that went down clicks the topmost live button listing it in m_Keys; Tab gives
///      the keys' focus to the screen's main button (m_FocusFirst) or, once one has it, to the
///      next live, interactable button in drawing order (round again after the last), and
///      Return clicks the focused one; a press of the pointer, or the focused button going,
///      ends the focus;
///   5. while the world's ModalOverlay shows, presses never reach the interface: they go to the
///      overlay, and a release goes to it only for a press it got.
/// Button calls may change the scene: activation happens at once, destruction at frame end.
class UiEventSystem : public WorldSystem, public InterfaceProbe {
public:
    explicit UiEventSystem(World& world);
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    void BeginFrame(World& world) override;
    void SceneUnloading(World& world) override;
    bool IsOverInterface(glm::vec2 screenPixels) override;
    bool HoldsKeyFocus() override { return FocusedButton() != nullptr; }
    /// The button Tab gave the keys' focus to, while it is live and interactable; else empty.
    Button* FocusedButton() const;

    /// The pointer is over an element that takes presses, or a modal overlay shows, this frame:
    /// the interface as it is at the first ask in a frame, at the frame's pointer position. Only
    /// a frame that asks pays for the hit test.
    bool PointerOverUi() const;
    /// The primary press that is held (or was let go of this frame) began on the interface or
    /// a modal overlay; what presses on objects and touch controls should leave alone.
    bool PressStartedOnUi() const { return m_PressOnUi; }
    /// The button the held press landed on; empty when none.
    Button* PressedButton() const { return m_Pressed.Get(); }

private:
    void LayOut(World& world);
    void Release(World& world, glm::vec2 at);
    void Press(World& world, glm::vec2 at);
    Button* ButtonAt(World& world, glm::vec2 at);
    /// A key that went down this frame clicks the topmost live button that lists it.
    void PressKeys(const World& world, const InputSnapshot& input);
    /// Tab and Return: moving the keys' focus between buttons and clicking the focused one.
    void MoveFocus(const InputSnapshot& input);

    World& m_World;
    UiRaycaster m_Raycaster;
    UiDrawOrder m_Order;
    Ref<Button> m_Pressed;
    Ref<Button> m_Focused;
    bool m_PressOnUi = false;
    glm::vec2 m_Pointer{0.0f};
    // Worked out on the first ask in a frame; the raycaster keeps the interface's drawing order.
    mutable UiRaycaster m_PointerRaycaster;
    mutable bool m_OverUi = false;
    mutable bool m_OverUiKnown = false;
    /// The held press went to the modal overlay.
    bool m_ModalPress = false;
};

/// The world's UI event system says the pointer is over the interface this frame; false when
/// the world has none.
bool IsPointerOverUi(const World& world);
/// The world's UI event system says the current primary press began on the interface.
bool IsPressOnUi(const World& world);

}  // namespace engine
