/*
 * Counts track coins and the throw's bonus from two static events and writes both labels after
 * each change. The totals are never reset here, so they last as long as the component, across
 * disabling and enabling.
 */
#include "ui/win_breakdown.h"

#include <fmt/format.h>

#include "ball/thrown_ball_controller.h"
#include "core/saturating.h"
#include "runners/coin_script.h"

namespace game {

void WinBreakdown::Describe(engine::TypeBuilder<WinBreakdown>& t) {
    t.Field("m_TrackCoins", &WinBreakdown::m_TrackCoins)
        .Field("m_ThrowBonus", &WinBreakdown::m_ThrowBonus);
}

// Events are heard only while the component is enabled; a coin collected outside that time is
// missing from the count.
void WinBreakdown::OnEnable() {
    CoinScript::OnCollected.Add(this, &WinBreakdown::CoinScript_OnCollected);
    ThrownBallController::OnEndDunk.Add(this, &WinBreakdown::ThrownBallController_OnEndDunk);
}

void WinBreakdown::OnDisable() {
    CoinScript::OnCollected.Remove(this, &WinBreakdown::CoinScript_OnCollected);
    ThrownBallController::OnEndDunk.Remove(this, &WinBreakdown::ThrownBallController_OnEndDunk);
}

void WinBreakdown::CoinScript_OnCollected(glm::vec3) {
    m_Track = SaturatingAdd(m_Track, 1);
    Show();
}

void WinBreakdown::ThrownBallController_OnEndDunk(float coins) {
    // The same whole number of coins the game manager adds for the throw.
    m_Bonus = SaturatingAdd(m_Bonus, TruncateToInt32(coins));
    Show();
}

void WinBreakdown::Show() {
    // Both lines are rewritten together: after 12 coins and no throw yet they read +12 and +0.
    if (engine::Text* text = m_TrackCoins.Get()) text->SetText(fmt::format("+{}", m_Track));
    if (engine::Text* text = m_ThrowBonus.Get()) text->SetText(fmt::format("+{}", m_Bonus));
}

}  // namespace game
