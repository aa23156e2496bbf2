/*
 * Sorts each frame of the race into one of three lean bands and adds its time to that band's
 * total. OnUpdate does the sorting and shows the hint at once while the lean is too far; outside
 * the race it hides the hint and, on the first frame of a lost race, has WriteTip choose the text
 * from the totals. The totals are not reset here, so they cover the component's whole life.
 */
#include "ui/lean_coach.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/game_session.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "input/rotate_controller.h"
#include "runners/player_controller.h"

namespace game {

void LeanCoach::Describe(engine::TypeBuilder<LeanCoach>& t) {
    t.Field("m_Hint", &LeanCoach::m_Hint, true)
        .Field("m_Tip", &LeanCoach::m_Tip, true)
        .Field("m_TooLittleAngle", &LeanCoach::m_TooLittleAngle)
        .Field("m_TooFarAngle", &LeanCoach::m_TooFarAngle)
        .Field("m_TooLittleTip", &LeanCoach::m_TooLittleTip)
        .Field("m_TooFarTip", &LeanCoach::m_TooFarTip)
        .Field("m_GoodTip", &LeanCoach::m_GoodTip)
        .Validate([](const LeanCoach& c) {
            std::vector<std::string> problems;
            // With the angles equal or swapped no proper good range would remain; the negated test
            // also refuses NaN.
            if (!(c.m_TooLittleAngle < c.m_TooFarAngle))
                problems.emplace_back(
                    "m_TooLittleAngle must be below m_TooFarAngle: the good lean lies between");
            return problems;
        });
}

float LeanCoach::ForwardLean(const engine::Transform& runner) {
    return RotateController::ForwardLean(runner);
}

void LeanCoach::ShowHint(bool shown) {
    engine::GameObject* hint = m_Hint.Get();
    // Called every frame, so the object is touched only when its state really changes.
    if (hint && hint->ActiveSelf() != shown) hint->SetActive(shown);
}

void LeanCoach::WriteTip() {
    // Set before the lookup, so an empty m_Tip is not tried again on every frame of the fail
    // screen.
    m_TipWritten = true;
    engine::Text* tip = m_Tip.Get();
    if (!tip) return;
    // The longest band wins, even with less than half the race: 3 seconds too far against 2 good
    // and 2 too little gives the too-far tip. Ties go to the milder verdict: too far must beat
    // both others, good must beat too little, and a race with no time recorded ends as too little.
    if (m_TooFar > m_TooLittle && m_TooFar > m_Good)
        tip->m_Text.assign(m_TooFarTip);
    else if (m_Good > m_TooLittle)
        tip->m_Text.assign(m_GoodTip);
    else
        tip->m_Text.assign(m_TooLittleTip);
}

void LeanCoach::OnStart() {
    if (engine::Text* tip = m_Tip.Get())
        tip->m_Text.reserve(
            std::max({m_TooLittleTip.size(), m_TooFarTip.size(), m_GoodTip.size()}));
}

void LeanCoach::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    const PlayerController* player = manager ? manager->Player.Get() : nullptr;
    // A player is found only through a session, so past this point manager is not null either.
    if (!player) return;
    const bool racing = manager->m_GameState == GameState::Started &&
                        player->m_State == PlayerController::State::Running;
    if (!racing) {
        ShowHint(false);
        if (manager->m_GameState == GameState::Fail && !m_TipWritten) WriteTip();
        return;
    }
    // With the default angles, 25 and 55 themselves are good, -30 counts as too little, and -60
    // counts as too far, because a backward lean beyond the upper limit is treated like a forward
    // one.
    const float lean = ForwardLean(player->GetTransform());
    const float dt = GetWorld().GetClock().DeltaTime();
    // Leaning back hops no further than standing up: it counts as too little.
    if (lean > m_TooFarAngle || lean < -m_TooFarAngle) {
        m_TooFar += dt;
    } else if (lean < m_TooLittleAngle) {
        m_TooLittle += dt;
    } else {
        m_Good += dt;
    }
    ShowHint(lean > m_TooFarAngle || lean < -m_TooFarAngle);
}

}  // namespace game
