/*
 * Turns the end of the final throw into a star rating and its animation. While enabled, the
 * component listens for the end-dunk event; the handler works out the rating from the target
 * hoop's place in the controller's list, offers it to the settings store and shrinks the stars to
 * nothing. A delayed call then brings them in, reading the rating the handler left in m_Earned.
 */
#include "ui/win_stars.h"

#include <algorithm>

#include "ball/end_hoop.h"
#include "ball/thrown_ball_controller.h"
#include "core/game_session.h"
#include "core/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/world/world.h"
#include "services/services.h"
#include "ui/menu_script.h"

namespace game {

void WinStars::Describe(engine::TypeBuilder<WinStars>& t) {
    t.Field("m_Stars", &WinStars::m_Stars)
        .Field("m_Reason", &WinStars::m_Reason, true)
        .Field("m_UnearnedColor", &WinStars::m_UnearnedColor)
        .Method("RevealStars", &WinStars::RevealStars);
}

int WinStars::StarsForHoop(int hoopIndex) {
    if (hoopIndex >= 6) return 3;
    if (hoopIndex >= 3) return 2;
    return 1;
}

// The views point at string literals, so they stay valid after the call.
std::string_view WinStars::ReasonFor(int stars) {
    // Each names the band the bar stopped in and the next one up, read off the bar's zones.
    if (stars >= 3) return "3 stars: the bar stopped in its top fifth!";
    if (stars == 2) return "2 stars: stop the bar in its top fifth for 3.";
    return "1 star: stop the bar above halfway for 2.";
}

void WinStars::OnEnable() {
    ThrownBallController::OnEndDunk.Add(this, &WinStars::ThrownBallController_OnEndDunk);
}

void WinStars::OnDisable() {
    // The event is static and not tied to this object's lifetime, so the subscription is taken
    // back here.
    ThrownBallController::OnEndDunk.Remove(this, &WinStars::ThrownBallController_OnEndDunk);
}

void WinStars::ThrownBallController_OnEndDunk(float) {
    // Index 0, worth one star, stands when there is no controller or its target is not in the
    // list.
    int hoop = 0;
    if (const auto* thrown = GetWorld().GetScene().FindFirst<ThrownBallController>()) {
        const auto& hoops = thrown->m_EndHoops;
        const auto it = std::find_if(hoops.begin(), hoops.end(), [&](const auto& h) {
            // The first test keeps an empty list entry from matching an empty target.
            return h.Get() && h.Get() == thrown->m_TargetHoop.Get();
        });
        if (it != hoops.end()) hoop = static_cast<int>(it - hoops.begin());
    }
    // Set before RecordBest and the loop below, which both read it.
    m_Earned = StarsForHoop(hoop);
    RecordBest();
    if (engine::Text* reason = m_Reason.Get()) reason->SetText(std::string(ReasonFor(m_Earned)));
    // Every star waits, small, for the panel; unearned ones already wear their dim colour.
    for (std::size_t i = 0; i < m_Stars.size(); ++i) {
        engine::RectTransform* star = m_Stars[i].Get();
        if (!star) continue;
        star->GetTransform().SetLocalScale(glm::vec3(0.0f));
        // Stars count from 0: with two earned, only index 2 is dimmed.
        if (static_cast<int>(i) >= m_Earned) {
            if (auto* image = star->GetComponent<engine::Image>()) image->m_Color = m_UnearnedColor;
        }
    }
    Invoke("RevealStars", GameSession::kWinScreenDelay + MenuScript::kButtonSeconds);
}

void WinStars::RecordBest() {
    const GameSession* manager = GameSession::Instance.Get();
    auto* services = GetWorld().GetService<services::Services>();
    if (!manager || !services || services->DataFolderPath().empty()) return;
    // No better result, or a run that may not write, keeps the file as it is.
    std::string error;
    SettingsStore(services->DataFolderPath(), services->Writer(), services->Permit())
        .RecordStars(manager->m_Level, m_Earned, error);
}

void WinStars::RevealStars() {
    m_Revealed = true;
    engine::TweenManager& tweens = GetWorld().GetTweens();
    for (std::size_t i = 0; i < m_Stars.size(); ++i) {
        engine::RectTransform* star = m_Stars[i].Get();
        if (!star) continue;
        engine::Transform& t = star->GetTransform();
        // Ends any tween still running on this star, which would otherwise compete for its scale.
        tweens.KillTweensOf(t);
        const bool earned = static_cast<int>(i) < m_Earned;
        // Unearned places come up at once; the earned stars pop in after each other.
        if (!earned) {
            t.SetLocalScale(glm::vec3(1.0f));
            continue;
        }
        // The delay follows the star's index: starts fall at 0, 0.3 and 0.6 s, each pop lasts 0.35
        // s, so neighbours overlap by 0.05 s and a third star settles at 0.95 s. OutBack swells
        // past full size before settling.
        tweens.Scale(t, glm::vec3(1.0f), 0.35f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(kStarInterval * static_cast<float>(i));
    }
}

}  // namespace game
