/*
 * Draws the runner's lean as a needle along a track, using the limits held by the LeanCoach.
 * OnStart hides the gauge and lays out the good band once; OnUpdate shows the face only while the
 * race is running, then moves and colours the needle. Band and needle both go through Offset, so
 * they share one scale and can be compared by eye.
 */
#include "ui/lean_gauge.h"

#include <algorithm>

#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "runners/player_controller.h"
#include "ui/lean_coach.h"

namespace game {

void LeanGauge::Describe(engine::TypeBuilder<LeanGauge>& t) {
    t.Field("m_Face", &LeanGauge::m_Face, true)
        .Field("m_Band", &LeanGauge::m_Band, true)
        .Field("m_Needle", &LeanGauge::m_Needle, true)
        .Field("m_NeedleImage", &LeanGauge::m_NeedleImage, true)
        .Field("m_Coach", &LeanGauge::m_Coach, true)
        .Field("m_Length", &LeanGauge::m_Length)
        .Field("m_FullScale", &LeanGauge::m_FullScale)
        .Field("m_LittleColor", &LeanGauge::m_LittleColor)
        .Field("m_GoodColor", &LeanGauge::m_GoodColor)
        .Field("m_FarColor", &LeanGauge::m_FarColor)
        .Validate([](const LeanGauge& g) {
            std::vector<std::string> problems;
            if (!(g.m_Length > 0.0f)) problems.emplace_back("m_Length must be above 0");
            // Offset divides by m_FullScale, so zero must not get through.
            if (!(g.m_FullScale > 0.0f)) problems.emplace_back("m_FullScale must be above 0");
            return problems;
        });
}

float LeanGauge::Offset(float degrees) const {
    // With the defaults, 45 degrees gives 280 of 560 units. Any backward lean stays at the left
    // end and anything past full scale at the right end.
    return m_Length * std::clamp(degrees / m_FullScale, 0.0f, 1.0f);
}

void LeanGauge::OnStart() {
    // Hidden first, so the gauge is off before the race even when the coach or band is missing and
    // the layout is skipped.
    Show(false);
    const LeanCoach* coach = m_Coach.Get();
    engine::RectTransform* band = m_Band.Get();
    if (!coach || !band) return;
    const float from = Offset(coach->m_TooLittleAngle);
    band->m_AnchoredPosition.x = from;
    // The width is the distance between the two limits: 25 and 55 degrees stand at about 156 and
    // 342 units, so the band is about 187 wide. Angles changed on the coach after this move the
    // needle's colour limits but not the band.
    band->m_SizeDelta.x = Offset(coach->m_TooFarAngle) - from;
}

void LeanGauge::Show(bool shown) {
    engine::GameObject* face = m_Face.Get();
    if (face && face->ActiveSelf() != shown) face->SetActive(shown);
}

void LeanGauge::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    const PlayerController* player = manager ? manager->Player.Get() : nullptr;
    const bool racing = player && manager->m_GameState == GameState::Started &&
                        player->m_State == PlayerController::State::Running;
    Show(racing);
    if (!racing) return;
    const float lean = LeanCoach::ForwardLean(player->GetTransform());
    // The needle needs no coach to move; only its colour does.
    if (engine::RectTransform* needle = m_Needle.Get()) needle->m_AnchoredPosition.x = Offset(lean);
    const LeanCoach* coach = m_Coach.Get();
    engine::Image* image = m_NeedleImage.Get();
    if (!coach || !image) return;
    // The tests match those in LeanCoach::OnUpdate and must stay in step with them, or the colour
    // would disagree with the hint and the tip. A strong backward lean therefore shows the too-far
    // colour with the needle at the left end.
    if (lean > coach->m_TooFarAngle || lean < -coach->m_TooFarAngle)
        image->m_Color = m_FarColor;
    else if (lean < coach->m_TooLittleAngle)
        image->m_Color = m_LittleColor;
    else
        image->m_Color = m_GoodColor;
}

}  // namespace game
