/*
 * Moves the displayed coin count toward a target by whole coins, at a speed that grows with the
 * gap. The first update after the start menu records the saved total as the base; from then on the
 * target is that base plus the level's coins, or the base alone after a loss. Time is turned into
 * coins through m_Owed, which carries the unused fraction from frame to frame. Counting up also
 * restarts a short scale pop, which runs on its own clock.
 */
#include "ui/coin_ticker.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace game {

void CoinTicker::Describe(engine::TypeBuilder<CoinTicker>& t) {
    t.Field("m_Text", &CoinTicker::m_Text)
        .Field("m_Pop", &CoinTicker::m_Pop)
        .Field("m_TicksPerSecond", &CoinTicker::m_TicksPerSecond)
        .Validate([](const CoinTicker& c) {
            std::vector<std::string> problems;
            if (!(c.m_TicksPerSecond > 0.0f))
                problems.emplace_back("m_TicksPerSecond must be above 0");
            return problems;
        });
}

void CoinTicker::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager) return;
    if (!m_Counting) {
        // Nothing is written during PreStart. Afterwards m_Counting stays set, so the base is
        // taken once and a later change to m_Coin does not shift the target.
        if (manager->m_GameState == GameState::PreStart) return;
        m_Counting = true;
        m_Start = manager->m_Coin;
        m_Shown = m_Start;
    }
    // A lost run's coins are not kept: the counter gives them back before the retry can.
    const bool lost = manager->m_GameState == GameState::Fail;
    const std::int64_t target = m_Start + (lost ? 0 : manager->m_LevelCoin);
    const float dt = GetWorld().GetClock().DeltaTime();
    if (m_Shown > target) {
        // The rate is multiplied by a tenth of the gap, but never drops below m_TicksPerSecond. At
        // 20 a second and 50 coins away it is 100 a second, so a frame of 0.02 seconds adds 2 to
        // m_Owed.
        m_Owed +=
            dt * m_TicksPerSecond * std::max(1.0f, static_cast<float>(m_Shown - target) / 10.0f);
        // The cast drops the fraction, which stays in m_Owed, and the cap keeps the count from
        // running past the target.
        const auto steps =
            std::min<std::int64_t>(static_cast<std::int64_t>(m_Owed), m_Shown - target);
        if (steps > 0) {
            m_Owed -= static_cast<float>(steps);
            m_Shown -= steps;
            if (engine::Text* text = m_Text.Get()) text->SetText(fmt::format("{}", m_Shown));
        }
    } else if (m_Shown < target) {
        // Far behind (the throw's bonus), the count speeds up so it lands with the win screen.
        const float behind = static_cast<float>(target - m_Shown);
        m_Owed += dt * m_TicksPerSecond * std::max(1.0f, behind / 10.0f);
        const auto steps =
            std::min<std::int64_t>(static_cast<std::int64_t>(m_Owed), target - m_Shown);
        if (steps > 0) {
            m_Owed -= static_cast<float>(steps);
            m_Shown += steps;
            m_PopAge = 0.0f;
            if (engine::Text* text = m_Text.Get()) text->SetText(fmt::format("{}", m_Shown));
        }
    } else {
        // A leftover fraction is dropped on arrival, so the next coin does not tick early.
        m_Owed = 0.0f;
    }
    if (m_PopAge >= 0.0f) {
        m_PopAge += dt;
        constexpr float kPopSeconds = 0.15f;
        // The scale falls evenly from 1.25 to 1 over the pop. The frame that reaches t = 1 writes
        // exactly 1 before the pop is switched off, so no enlargement is left behind.
        const float t = std::min(m_PopAge / kPopSeconds, 1.0f);
        if (engine::RectTransform* pop = m_Pop.Get())
            pop->GetTransform().SetLocalScale(glm::vec3(1.0f + 0.25f * (1.0f - t)));
        if (t >= 1.0f) m_PopAge = -1.0f;
    }
}

}  // namespace game
