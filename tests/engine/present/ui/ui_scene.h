#pragma once

// Interface scenes built in code, shared by the interface tests and benchmarks so that what is
// measured is what is tested.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/present/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ui_test {

/// Where an element sits in its parent: anchors and pivot as fractions, position and size in
/// canvas units. The default is a 200 x 100 element centred in its parent.
struct Placement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{200.0f, 100.0f};
};

inline Placement At(glm::vec2 position, glm::vec2 size = {200.0f, 100.0f}) {
    Placement p;
    p.position = position;
    p.size = size;
    return p;
}

/// A canvas designed at 1080 x 1920, matched half to width and half to height.
inline engine::Canvas& MakeCanvas(engine::Scene& scene, std::string name, int sortOrder = 0,
                                  float match = 0.5f) {
    engine::GameObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<engine::RectTransform>();
    auto* canvas = object.AddComponent<engine::Canvas>();
    canvas->m_SortOrder = sortOrder;
    canvas->m_MatchWidthOrHeight = match;
    return *canvas;
}

inline engine::RectTransform& MakeElement(engine::GameObject& parent, std::string name,
                                          const Placement& p) {
    engine::GameObject& object =
        parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->m_AnchorMin = p.anchorMin;
    rect->m_AnchorMax = p.anchorMax;
    rect->m_Pivot = p.pivot;
    rect->m_AnchoredPosition = p.position;
    rect->m_SizeDelta = p.size;
    return *rect;
}

/// An element with a plain coloured image that takes presses.
inline engine::RectTransform& MakePanel(engine::GameObject& parent, std::string name,
                                        const Placement& p,
                                        engine::Color color = {1.0f, 1.0f, 1.0f, 1.0f}) {
    engine::RectTransform& rect = MakeElement(parent, std::move(name), p);
    auto* image = rect.GetGameObject().AddComponent<engine::Image>();
    image->m_Color = color;
    image->m_CornerRadius = 24.0f;
    return rect;
}

inline engine::Text& AddLabel(engine::RectTransform& element, std::string text,
                              float fontSize = 64.0f) {
    auto* label = element.GetGameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->m_FontSize = fontSize;
    return *label;
}

/// Logs the button operations it is sent as "label:Down", "label:Up" and "label:Click".
class PressLog : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PressLog";
    static void Describe(engine::TypeBuilder<PressLog>& t) {
        t.Method("Down", &PressLog::Down)
            .Method("Up", &PressLog::Up)
            .Method("Click", &PressLog::Click)
            .Method("Pressed", &PressLog::Pressed);
    }
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Down() { Note("Down"); }
    void Up() { Note("Up"); }
    void Click() { Note("Click"); }
    /// Takes the element a button passes, as the menu's pressed look does.
    void Pressed(engine::RectTransform& element) {
        if (log) log->push_back(label + ":Pressed:" + element.GetGameObject().Name());
    }

private:
    void Note(const char* what) {
        if (log) log->push_back(label + ":" + what);
    }
};

/// A panel with a Button that reports down, up and click to `target`.
inline engine::Button& MakeButton(engine::GameObject& parent, std::string name, const Placement& p,
                                  engine::Component& target) {
    engine::RectTransform& rect = MakePanel(parent, std::move(name), p);
    auto* button = rect.GetGameObject().AddComponent<engine::Button>();
    button->m_OnPointerDown.push_back({engine::Ref<engine::Component>(&target), "Down", {}});
    button->m_OnPointerUp.push_back({engine::Ref<engine::Component>(&target), "Up", {}});
    button->m_OnClick.push_back({engine::Ref<engine::Component>(&target), "Click", {}});
    return *button;
}

/// A start-menu sized screen: a title, `rows` labelled buttons down the middle, a coin counter
/// in the top-right corner, and a second canvas above it with a progress bar.
inline void BuildMenuScreen(engine::Scene& scene, int rows, engine::Component& target) {
    engine::Canvas& canvas = MakeCanvas(scene, "Canvas");
    engine::GameObject& root = canvas.GetGameObject();
    AddLabel(MakeElement(root, "Title", At({0.0f, 700.0f}, {900.0f, 160.0f})), "HOOP HOP", 110.0f);
    Placement coins;
    coins.anchorMin = coins.anchorMax = coins.pivot = {1.0f, 1.0f};
    coins.position = {-40.0f, -40.0f};
    coins.size = {260.0f, 110.0f};
    AddLabel(MakePanel(root, "Coins", coins, {0.1f, 0.1f, 0.2f, 0.6f}), "1234", 60.0f);
    for (int i = 0; i < rows; ++i) {
        const float y = 450.0f - static_cast<float>(i) * 170.0f;
        engine::Button& button =
            MakeButton(root, "Button" + std::to_string(i), At({0.0f, y}, {600.0f, 140.0f}), target);
        engine::RectTransform& label =
            MakeElement(button.GetGameObject(), "Label", At({0.0f, 0.0f}, {560.0f, 120.0f}));
        AddLabel(label, "LEVEL " + std::to_string(i + 1), 64.0f);
    }
    engine::Canvas& hud = MakeCanvas(scene, "Hud", 1);
    Placement bar;
    bar.anchorMin = {0.1f, 1.0f};
    bar.anchorMax = {0.9f, 1.0f};
    bar.position = {0.0f, -200.0f};
    bar.size = {0.0f, 50.0f};
    engine::RectTransform& back = MakePanel(hud.GetGameObject(), "Bar", bar, {0, 0, 0, 0.4f});
    Placement fill;
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.pivot = {0.0f, 0.5f};
    fill.size = {0.0f, 0.0f};
    engine::RectTransform& full = MakePanel(back.GetGameObject(), "Fill", fill, {1, 0.6f, 0, 1});
    full.GetTransform().SetLocalScale({0.4f, 1.0f, 1.0f});
}

}  // namespace ui_test
