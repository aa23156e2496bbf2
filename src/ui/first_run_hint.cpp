/*
 * Loops a sliding hand during the race on level 1 until the runner has held a lean inside a band
 * for long enough. An update settles whether the hand shows, then measures the lean, and last
 * poses the hand from a looping clock. Once the lean is learned, later updates return at once.
 */
#include "ui/first_run_hint.h"

#include <algorithm>
#include <cmath>

#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "input/rotate_controller.h"
#include "runners/player_controller.h"

namespace game {

void FirstRunHint::Describe(engine::TypeBuilder<FirstRunHint>& t) {
    t.Field("m_Hand", &FirstRunHint::m_Hand)
        .Field("m_SlideDistance", &FirstRunHint::m_SlideDistance)
        .Field("m_GoodLeanMin", &FirstRunHint::m_GoodLeanMin)
        .Field("m_GoodLeanMax", &FirstRunHint::m_GoodLeanMax)
        .Field("m_GoodLeanSeconds", &FirstRunHint::m_GoodLeanSeconds)
        .Validate([](const FirstRunHint& h) {
            std::vector<std::string> problems;
            if (!(h.m_GoodLeanMin < h.m_GoodLeanMax))
                problems.emplace_back("m_GoodLeanMin must be below m_GoodLeanMax");
            return problems;
        });
}

void FirstRunHint::SetShowing(bool showing) {
    if (m_Showing == showing) return;
    m_Showing = showing;
    m_Clock = 0.0f;
    if (engine::RectTransform* hand = m_Hand.Get()) hand->GetGameObject().SetActive(showing);
}

void FirstRunHint::OnUpdate() {
    if (m_Learned) return;
    const GameSession* manager = GameSession::Instance.Get();
    const PlayerController* player = manager ? manager->Player.Get() : nullptr;
    engine::RectTransform* hand = m_Hand.Get();
    if (!manager || !player || !hand) return;
    if (!m_HaveStart) {
        // Taken before the first slide moves the hand. Poses are offsets from this point, so
        // repeated rounds don't drift.
        m_Start = hand->m_AnchoredPosition;
        m_HaveStart = true;
    }
    const bool racing = manager->m_GameState == GameState::Started;
    SetShowing(racing && manager->m_Level == 1);
    if (!m_Showing) return;

    const float dt = GetWorld().GetClock().DeltaTime();
    const auto* rotate = player->GetComponent<RotateController>();
    const float lean = rotate ? rotate->m_CurrentRotationX : 0.0f;
    // One frame outside the band starts the count over. Without a RotateController the lean reads
    // 0, which the default band excludes.
    m_GoodFor = lean >= m_GoodLeanMin && lean <= m_GoodLeanMax ? m_GoodFor + dt : 0.0f;
    if (m_GoodFor >= m_GoodLeanSeconds) {
        SetShowing(false);
        m_Learned = true;
        return;
    }

    // Slide over the first 0.7 s, hold to 1.4 s, fade by 1.7 s, rest: a thumb's small slide
    // and hold, which is all the lean needs.
    m_Clock = std::fmod(m_Clock + dt, kCycleSeconds);
    const float slide = std::clamp(m_Clock / 0.7f, 0.0f, 1.0f);
    // Smoothstep, so the hand starts and stops gently: at 0.175 s slide is 0.25 and eased about
    // 0.16, or 34 of the default 220 units.
    const float eased = slide * slide * (3.0f - 2.0f * slide);
    hand->m_AnchoredPosition = m_Start + glm::vec2(m_SlideDistance * eased, 0.0f);
    // At 1.55 s alpha is 0.5. From 1.7 s until the clock wraps at 2 s it is 0, so the hand's jump
    // back to the start isn't seen.
    const float alpha =
        m_Clock < 1.4f ? 1.0f : std::clamp(1.0f - (m_Clock - 1.4f) / 0.3f, 0.0f, 1.0f);
    // Pressed (smaller) while the finger is on the glass.
    hand->GetTransform().SetLocalScale(glm::vec3(m_Clock < 1.4f ? 0.9f : 1.0f));
    if (auto* image = hand->GetComponent<engine::Image>()) image->m_Color.a = alpha;
}

}  // namespace game
