/*
 * Looks up the level's best star count once, when the component starts, then shows or hides the
 * row and tints its stars to match.
 */
#include "ui/best_stars.h"

#include "core/game_session.h"
#include "core/settings_store.h"
#include "engine/world/world.h"
#include "services/services.h"

namespace game {

void BestStars::Describe(engine::TypeBuilder<BestStars>& t) {
    t.Field("m_Row", &BestStars::m_Row, true)
        .Field("m_Stars", &BestStars::m_Stars)
        .Field("m_EarnedColor", &BestStars::m_EarnedColor)
        .Field("m_UnearnedColor", &BestStars::m_UnearnedColor);
}

void BestStars::OnStart() {
    const GameSession* manager = GameSession::Instance.Get();
    auto* services = GetWorld().GetService<services::Services>();
    // Stays 0, which hides the row, without a session, services, a data folder or an entry for the
    // level.
    m_Shown = 0;
    if (manager && services && !services->DataFolderPath().empty()) {
        const SettingsLoad loaded =
            SettingsStore(services->DataFolderPath(), services->Writer(), services->Permit())
                .Load();
        if (const auto it = loaded.bestStars.find(manager->m_Level); it != loaded.bestStars.end())
            m_Shown = it->second;
    }
    if (engine::GameObject* row = m_Row.Get()) row->SetActive(m_Shown > 0);
    // With m_Shown at 2 and three stars, indices 0 and 1 are earned and 2 is not.
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
        if (engine::Image* star = m_Stars[i].Get())
            star->m_Color = static_cast<int>(i) < m_Shown ? m_EarnedColor : m_UnearnedColor;
}

}  // namespace game
