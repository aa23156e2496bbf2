#include "engine/present/ui/ui_event_system.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>

#include "engine/input/input_system.h"
#include "engine/present/ui/button.h"
#include "engine/present/ui/modal_overlay.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"

namespace engine {

UiEventSystem::UiEventSystem(World& world) : m_World(world) {
    m_World.AddSystem(this);
    m_World.SetService<UiEventSystem>(this);
    if (auto* input = m_World.GetService<InputSystem>()) input->SetInterfaceProbe(this);
}

UiEventSystem::~UiEventSystem() {
    m_World.RemoveSystem(this);
    if (m_World.GetService<UiEventSystem>() == this) m_World.SetService<UiEventSystem>(nullptr);
    if (auto* input = m_World.GetService<InputSystem>();
        input && input->GetInterfaceProbe() == this)
        input->SetInterfaceProbe(nullptr);
}

bool UiEventSystem::IsOverInterface(glm::vec2 screenPixels) {
    return ShowingModal(m_World) != nullptr || ButtonAt(m_World, screenPixels) != nullptr;
}

void UiEventSystem::LayOut(World& world) {
    m_Order.Refresh(world.GetScene());
    for (const UiDrawOrder::Layer& layer : m_Order.Canvases())
        layer.canvas->SetScreenSize(world.ScreenSize());
}

Button* UiEventSystem::ButtonAt(World& world, glm::vec2 at) {
    const UiHit hit = m_Raycaster.Raycast(world.GetScene(), at);
    if (!hit) return nullptr;
    // The button may sit on an ancestor of the image that took the press (a label's backing),
    // but never beyond the canvas the element is on.
    for (const Transform* t = &hit.element->GetTransform(); t; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        if (auto* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled())
            return button;
        if (&object == &hit.canvas->GetGameObject()) break;
    }
    return nullptr;
}

void UiEventSystem::Release(World& world, glm::vec2 at) {
    if (m_ModalPress) {
        m_ModalPress = false;
        if (ModalOverlay* modal = ShowingModal(world)) modal->Release(at, world.ScreenSize());
        return;
    }
    Button* pressed = m_Pressed.Get();
    m_Pressed.Reset();
    if (!pressed) return;
    pressed->PointerUp();
    // The up calls may have disabled or destroyed it; a click needs it still there and the
    // pointer on it, with no modal overlay in the way.
    if (!pressed->IsDestroyed() && pressed->IsActiveAndEnabled() && pressed->m_Interactable &&
        !ShowingModal(world) && ButtonAt(world, at) == pressed)
        pressed->Click();
}

void UiEventSystem::Press(World& world, glm::vec2 at) {
    m_Pressed.Reset();
    if (ModalOverlay* modal = ShowingModal(world)) {
        m_ModalPress = true;
        m_PressOnUi = true;
        modal->Press(at, world.ScreenSize());
        return;
    }
    m_PressOnUi = static_cast<bool>(m_Raycaster.Raycast(world.GetScene(), at));
    Button* button = ButtonAt(world, at);
    if (!button || !button->m_Interactable) return;
    m_Pressed = Ref<Button>(button);
    button->PointerDown();
}

void UiEventSystem::BeginFrame(World& world) {
    LayOut(world);
    const InputSnapshot& input = InterfaceInput(world);
    // A press that ends and a new one that starts in the same frame: the old one ends first.
    if (input.GetMouseButtonUp(0)) Release(world, input.MousePosition());
    if (!input.GetMouseButton(0) && !input.GetMouseButtonUp(0)) m_PressOnUi = false;
    // The keys' finger is the game's: it presses no button wherever it stands.
    if (input.GetMouseButtonDown(0) && !input.PrimaryPressByKeys())
        Press(world, input.PrimaryPressThisFrame().value_or(input.MousePosition()));
    if (input.GetMouseButtonDown(0) && !input.PrimaryPressByKeys()) m_Focused.Reset();
    MoveFocus(input);
    PressKeys(world, input);
    m_Pointer = input.MousePosition();
    m_OverUiKnown = false;
}

bool UiEventSystem::PointerOverUi() const {
    if (!m_OverUiKnown) {
        m_OverUi = ShowingModal(m_World) != nullptr ||
                   static_cast<bool>(m_PointerRaycaster.Raycast(m_World.GetScene(), m_Pointer));
        m_OverUiKnown = true;
    }
    return m_OverUi;
}

void UiEventSystem::PressKeys(const World& world, const InputSnapshot& input) {
    if (ShowingModal(world)) return;
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        if (!input.GetKeyDown(key)) continue;
        // Keys are rare: the elements are looked through only in a frame where one goes down.
        Button* top = nullptr;
        for (const UiDrawOrder::Layer& layer : m_Order.Canvases()) {
            for (const UiDrawOrder::Element& element : m_Order.ElementsOf(layer)) {
                Button* button = element.rect->GetComponent<Button>();
                if (button && button->IsActiveAndEnabled() && button->m_Interactable &&
                    std::find(button->m_Keys.begin(), button->m_Keys.end(), key) !=
                        button->m_Keys.end())
                    top = button;
            }
        }
        if (top) top->Click();
    }
}

namespace {

bool Focusable(const Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->m_Interactable) return false;
    // A button shrunk away (a menu's hidden one) can be neither seen nor meant.
    const auto* rect = button->GetComponent<RectTransform>();
    return rect && std::abs(glm::determinant(rect->CanvasMatrix())) >= 1e-8f;
}

}  // namespace

Button* UiEventSystem::FocusedButton() const {
    Button* button = m_Focused.Get();
    return Focusable(button) ? button : nullptr;
}

void UiEventSystem::MoveFocus(const InputSnapshot& input) {
    if (ShowingModal(m_World)) return;
    if (input.GetKeyDown(Key::Return)) {
        if (Button* focused = FocusedButton()) {
            focused->Click();
            return;
        }
    }
    if (!input.GetKeyDown(Key::Tab)) return;
    // Keys are rare: the buttons are looked through only in a frame where Tab goes down.
    Button* current = FocusedButton();
    Button* first = nullptr;
    Button* main = nullptr;
    Button* next = nullptr;
    bool passedCurrent = false;
    for (const UiDrawOrder::Layer& layer : m_Order.Canvases()) {
        for (const UiDrawOrder::Element& element : m_Order.ElementsOf(layer)) {
            Button* button = element.rect->GetComponent<Button>();
            if (!Focusable(button)) continue;
            if (!first) first = button;
            if (!main && button->m_FocusFirst) main = button;
            if (button == current) {
                passedCurrent = true;
            } else if (passedCurrent && !next) {
                next = button;
            }
        }
    }
    Button* chosen = current ? (next ? next : first) : (main ? main : first);
    m_Focused = chosen ? Ref<Button>(chosen) : Ref<Button>();
}

void UiEventSystem::SceneUnloading(World&) {
    // The pressed button goes with its scene: a release on the next one must not reach it.
    m_Pressed.Reset();
    m_Focused.Reset();
}

bool IsPointerOverUi(const World& world) {
    const auto* system = world.GetService<UiEventSystem>();
    return system && system->PointerOverUi();
}

bool IsPressOnUi(const World& world) {
    const auto* system = world.GetService<UiEventSystem>();
    return system && system->PressStartedOnUi();
}

}  // namespace engine
