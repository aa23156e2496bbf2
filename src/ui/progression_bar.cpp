#include "ui/progression_bar.h"

#include <fmt/format.h>

#include "ball/end_trigger.h"
#include "core/game_session.h"
#include "core/saturating.h"
#include "core/scene_lookup.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "runners/player_controller.h"

namespace game {

void ProgressionBar::Describe(engine::TypeBuilder<ProgressionBar>& t) {
    t.Field("m_FullBar", &ProgressionBar::m_FullBar, true)
        .Field("m_CurrentLevel", &ProgressionBar::m_CurrentLevel, true)
        .Field("m_TargetLevel", &ProgressionBar::m_TargetLevel, true);
}

void ProgressionBar::OnCreate() {
    // The level keeps the bar inactive until the race starts, so this is the player's place
    // when play begins, and the manager (made before) already knows the player.
    const GameSession* manager = GameSession::Instance.Get();
    if (const PlayerController* player = manager ? manager->Player.Get() : nullptr)
        m_Start = player->GetTransform().Position();
    // The scene's own search misses objects still being activated during a load.
    m_EndTrigger = FindFirstActive<EndTrigger>(GetScene());
}

void ProgressionBar::OnEnable() {
    if (const GameSession* manager = GameSession::Instance.Get())
        SetBarNames(manager->PlayedLevel(), SaturatingAdd(manager->PlayedLevel(), 1));
}

void ProgressionBar::SetBarNames(int currentLevel, int targetLevel) {
    if (engine::Text* text = m_CurrentLevel.Get()) text->SetText(fmt::format("{}", currentLevel));
    if (engine::Text* text = m_TargetLevel.Get()) text->SetText(fmt::format("{}", targetLevel));
}

void ProgressionBar::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    const PlayerController* player = manager->Player.Get();
    const EndTrigger* end = m_EndTrigger.Get();
    if (!player || !end) {
        if (!m_WarnedMissing) {
            m_WarnedMissing = true;
            engine::Log::Warning("ProgressionBar on '{}': no {} to measure the race by",
                                 GetGameObject().Name(), player ? "finish line" : "player");
        }
        return;
    }
    const float f = (player->GetTransform().Position().z - m_Start.z) /
                    (end->GetTransform().Position().z - m_Start.z);
    // Written so that NaN (a finish at the start) reads as empty rather than spreading.
    m_BarFill = (f > 0.0f && f < 1.0f) ? f : (f > 0.0f ? 1.0f : 0.0f);
    if (engine::RectTransform* bar = m_FullBar.Get())
        bar->GetTransform().SetLocalScale({m_BarFill, 1.0f, 1.0f});
}

}  // namespace game
