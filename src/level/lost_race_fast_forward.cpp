#include "level/lost_race_fast_forward.h"

#include <fmt/format.h>

#include "ball/end_trigger.h"
#include "camera/time_scale_controller.h"
#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace game {

void LostRaceFastForward::Describe(engine::TypeBuilder<LostRaceFastForward>& t) {
    t.Field("m_Controller", &LostRaceFastForward::m_Controller, true)
        .Field("m_Scale", &LostRaceFastForward::m_Scale)
        .Field("m_EaseSeconds", &LostRaceFastForward::m_EaseSeconds)
        .Validate([](const LostRaceFastForward& f) {
            std::vector<std::string> problems;
            if (!(f.m_Scale >= 1.0f && f.m_Scale <= 8.0f))
                problems.push_back(fmt::format(
                    "m_Scale {} must lie in 1 .. 8: below 1 a lost race would drag on, and above "
                    "8 a frame holds so many physics steps that the hops are a blur",
                    f.m_Scale));
            if (!(f.m_EaseSeconds >= 0.0f))
                problems.push_back(
                    fmt::format("m_EaseSeconds {} must be 0 or more", f.m_EaseSeconds));
            return problems;
        });
}

void LostRaceFastForward::OnEnable() {
    EndTrigger::OnOpponentWin.Add(this, &LostRaceFastForward::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerLose.Add(this, &LostRaceFastForward::EndTrigger_OnPlayerLose);
    EndTrigger::OnPlayerWin.Add(this, &LostRaceFastForward::EndTrigger_OnPlayerWin);
}

void LostRaceFastForward::OnDisable() {
    EndTrigger::OnOpponentWin.Remove(this, &LostRaceFastForward::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerLose.Remove(this, &LostRaceFastForward::EndTrigger_OnPlayerLose);
    EndTrigger::OnPlayerWin.Remove(this, &LostRaceFastForward::EndTrigger_OnPlayerWin);
    // The clock outlives the scene: a level left mid-hurry must not hand the next one its pace.
    Settle();
}

void LostRaceFastForward::EndTrigger_OnOpponentWin(glm::vec3 /*endPos*/, float /*moveTime*/) {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    TimeScaleController* controller = m_Controller.Get();
    if (!controller) return;
    m_Hurrying = true;
    controller->ChangeTimeScale(m_Scale, m_EaseSeconds);
}

void LostRaceFastForward::EndTrigger_OnPlayerLose(glm::vec3 /*endPos*/, float /*moveTime*/) {
    Settle();
}

void LostRaceFastForward::EndTrigger_OnPlayerWin(glm::vec3 /*endPos*/, float /*moveTime*/) {
    Settle();
}

void LostRaceFastForward::Settle() {
    if (!m_Hurrying) return;
    m_Hurrying = false;
    // At once, not eased and not at the controller's next step: the dropped ball's push, the
    // camera's shake and the fail screen's delay all start in this frame at the normal pace.
    GetWorld().GetClock().SetTimeScale(1.0f);
    if (TimeScaleController* controller = m_Controller.Get())
        controller->ChangeTimeScale(1.0f, 0.0f);
}

}  // namespace game
