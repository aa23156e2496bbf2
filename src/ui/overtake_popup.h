#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// Calls out every change of lead during the race: a short popup and a sound when the player
/// overtakes the opponent, another when the opponent overtakes the player. A lead must grow past
/// m_Margin before it counts, so two runners hopping side by side do not chatter.
class OvertakePopup : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "OvertakePopup";
    static void Describe(engine::TypeBuilder<OvertakePopup>& t);

    /// The popup; shown, popped and hidden again by this component.
    engine::Ref<engine::Text> m_Popup;
    std::string m_AheadText = "You're ahead!";
    std::string m_BehindText = "Overtaken!";
    engine::Color m_AheadColor{0.18f, 0.62f, 0.36f, 1.0f};
    engine::Color m_BehindColor{1.0f, 0.30f, 0.43f, 1.0f};
    /// Units of track one runner must be ahead of the other for the lead to change hands.
    float m_Margin = 1.5f;
    /// Seconds the popup stays up.
    float m_Seconds = 1.2f;

    /// Gives the popup room for the longer text, so a call allocates nothing.
    void OnStart() override;
    void OnUpdate() override;

    enum class Lead { None, Player, Opponent };
    /// Who leads after `previous` when the player is `ahead` units in front of the opponent
    /// (negative: behind), with `margin` units needed to take the lead.
    static Lead Next(Lead previous, float ahead, float margin);

    /// The lead as last called.
    Lead Current() const { return m_Lead; }

private:
    void Show(bool playerAhead);
    void Animate(float dt);

    Lead m_Lead = Lead::None;
    float m_Age = -1.0f;
};

}  // namespace game
