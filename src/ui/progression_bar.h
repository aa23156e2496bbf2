#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class EndTrigger;

/// The race progression bar: fills with how far the player has come in z from where it stood
/// when the bar was made toward the finish line, between the current and the next level number.
/// Shown and hidden through the menu's m_ProgressionBar element.
class ProgressionBar : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ProgressionBar";
    static void Describe(engine::TypeBuilder<ProgressionBar>& t);

    /// The finish line; its world z is the full end of the bar. Found at creation.
    engine::Ref<EndTrigger> m_EndTrigger;
    /// The player's world position at the bar's creation: the empty end of the bar.
    glm::vec3 m_Start{0.0f};
    /// The filling part; its horizontal local scale is the fill fraction.
    engine::Ref<engine::RectTransform> m_FullBar;
    /// Shows the current level number.
    engine::Ref<engine::Text> m_CurrentLevel;
    /// Shows the next level number.
    engine::Ref<engine::Text> m_TargetLevel;
    /// The last fill fraction, in [0, 1].
    float m_BarFill = 0.0f;

    /// Records the start and finds the finish line.
    void OnCreate() override;
    /// Writes the labels from the game manager's level.
    void OnEnable() override;
    /// The fill step, while the race is on.
    void OnUpdate() override;

    /// The labels show the decimal digits of the two numbers and nothing else.
    void SetBarNames(int currentLevel, int targetLevel);

private:
    bool m_WarnedMissing = false;
};

}  // namespace game
