/*
 * Follows the z gap between the two runners while the race is on and turns a change of lead into a
 * timed text and a sound. An update first ages the popup that is up, then puts the gap through
 * Next and compares the answer with m_Lead. A change from one runner to the other goes to Show,
 * which sets m_Age to 0 and so starts the animation that later updates carry on.
 */
#include "ui/overtake_popup.h"

#include <algorithm>

#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

void OvertakePopup::Describe(engine::TypeBuilder<OvertakePopup>& t) {
    t.Field("m_Popup", &OvertakePopup::m_Popup, true)
        .Field("m_AheadText", &OvertakePopup::m_AheadText)
        .Field("m_BehindText", &OvertakePopup::m_BehindText)
        .Field("m_AheadColor", &OvertakePopup::m_AheadColor)
        .Field("m_BehindColor", &OvertakePopup::m_BehindColor)
        .Field("m_Margin", &OvertakePopup::m_Margin)
        .Field("m_Seconds", &OvertakePopup::m_Seconds)
        .Validate([](const OvertakePopup& p) {
            std::vector<std::string> problems;
            // The negated comparisons refuse NaN as well; m_Seconds must be above 0 because
            // Animate divides by it.
            if (!(p.m_Margin >= 0.0f)) problems.emplace_back("m_Margin must be 0 or more");
            if (!(p.m_Seconds > 0.0f)) problems.emplace_back("m_Seconds must be above 0");
            return problems;
        });
}

// A gap within the margin keeps the previous answer: at margin 1.5 a leading player still leads at
// -1.0 and loses the lead only below -1.5.
OvertakePopup::Lead OvertakePopup::Next(Lead previous, float ahead, float margin) {
    if (ahead > margin) return Lead::Player;
    if (ahead < -margin) return Lead::Opponent;
    return previous;
}

void OvertakePopup::OnStart() {
    if (engine::Text* popup = m_Popup.Get()) {
        popup->m_Text.reserve(std::max(m_AheadText.size(), m_BehindText.size()));
        popup->GetGameObject().SetActive(false);
    }
}

void OvertakePopup::Show(bool playerAhead) {
    engine::Text* popup = m_Popup.Get();
    if (popup) {
        popup->m_Text.assign(playerAhead ? m_AheadText : m_BehindText);
        popup->m_Color = playerAhead ? m_AheadColor : m_BehindColor;
        popup->GetGameObject().SetActive(true);
        m_Age = 0.0f;
    }
    PlaySound(GetWorld(), playerAhead ? sounds::kOvertake : sounds::kOvertaken);
}

void OvertakePopup::Animate(float dt) {
    // A negative age means that no popup is running.
    if (m_Age < 0.0f) return;
    engine::Text* popup = m_Popup.Get();
    m_Age += dt;
    const float t = m_Age / m_Seconds;
    if (!popup || t >= 1.0f) {
        m_Age = -1.0f;
        if (popup) popup->GetGameObject().SetActive(false);
        return;
    }
    // A quick pop past full size, then a hold, then a fade in the last third.
    const float grow =
        t < 0.12f ? 0.5f + 0.7f * t / 0.12f : (t < 0.2f ? 1.2f - 2.5f * (t - 0.12f) : 1.0f);
    popup->GetTransform().SetLocalScale(glm::vec3(grow));
    // Opaque until t = 2/3, then 0.5 at t = 5/6 and 0 at the end; this overwrites the alpha that
    // Show copied from the configured colour.
    popup->m_Color.a = std::clamp(3.0f - 3.0f * t, 0.0f, 1.0f);
}

void OvertakePopup::OnUpdate() {
    // Runs ahead of the state check so that a popup still up when the race ends finishes its fade.
    Animate(GetWorld().GetClock().DeltaTime());
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    const engine::Transform* player = manager->PlayerTransform();
    const engine::Transform* opponent = manager->OpponentTransform();
    if (!player || !opponent) return;
    const Lead next = Next(m_Lead, player->Position().z - opponent->Position().z, m_Margin);
    // The first lead of the race is where it starts, not a change of hands.
    if (next != m_Lead && m_Lead != Lead::None) Show(next == Lead::Player);
    m_Lead = next;
}

}  // namespace game
