#include "ui/bonus_hoop_labels.h"

#include <fmt/format.h>

#include <algorithm>

#include "ball/end_hoop.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "core/game_session.h"
#include "core/scene_lookup.h"
#include "engine/present/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/world/world.h"

namespace game {

void BonusHoopLabels::Describe(engine::TypeBuilder<BonusHoopLabels>& t) {
    t.Field("m_Label", &BonusHoopLabels::m_Label, true)
        .Field("m_Offset", &BonusHoopLabels::m_Offset)
        .Field("m_FullSizeDistance", &BonusHoopLabels::m_FullSizeDistance)
        .Validate([](const BonusHoopLabels& l) {
            std::vector<std::string> problems;
            if (!(l.m_FullSizeDistance > 0.0f))
                problems.emplace_back("m_FullSizeDistance must be above 0");
            return problems;
        });
}

int BonusHoopLabels::BestCoins(std::size_t hoopIndex) {
    // The bar announces its level in steps of a sixtieth; a hundredth finds every band's best.
    float best = 0.0f;
    for (int k = 0; k <= 100; ++k) {
        const float power = static_cast<float>(k) / 100.0f;
        if (ThrownBallController::HoopForPower(power) == hoopIndex)
            best = std::max(best, ThrownBallController::CoinsForPower(power));
    }
    return static_cast<int>(best);
}

void BonusHoopLabels::OnStart() {
    m_Ball = FindFirstActive<ThrownBallController>(GetScene());
    engine::RectTransform* source = m_Label.Get();
    if (!source) return;
    engine::Transform* parent = source->GetTransform().Parent();
    for (std::size_t i = 0; i < kHoops; ++i) {
        engine::GameObject& object =
            i == 0 ? source->GetGameObject()
                   : GetGameObject().GetScene().Instantiate(source->GetGameObject(), parent);
        object.SetActive(false);
        m_Labels[i] =
            engine::Ref<engine::RectTransform>(object.GetComponent<engine::RectTransform>());
        if (auto* text = object.GetComponentInChildren<engine::Text>(true)) {
            text->SetText(fmt::format("+{}", BestCoins(i)));
            m_Texts[i] = engine::Ref<engine::Text>(text);
        }
    }
}

void BonusHoopLabels::Show(bool shown) {
    if (shown == m_Shown) return;
    m_Shown = shown;
    for (const auto& label : m_Labels)
        if (engine::RectTransform* rect = label.Get()) rect->GetGameObject().SetActive(shown);
}

void BonusHoopLabels::OnScreenResize() {
    // Paused at the throw, the labels would otherwise stay where the old screen had the hoops.
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
        canvas->SetScreenSize(GetWorld().ScreenSize());
    Arrange();
}

void BonusHoopLabels::Arrange() {
    const GameSession* manager = GameSession::Instance.Get();
    // From the won race's end until the ball has landed: while the bar sweeps and it flies.
    const bool aiming = manager && manager->m_GameState == GameState::Endgame;
    Show(aiming);
    if (!aiming) return;
    const ThrownBallController* ball = m_Ball.Get();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    const engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!ball || !camera || !canvas) return;
    const TimingBarController* bar = nullptr;
    if (const engine::RectTransform* barRect = manager->PowerBar())
        bar = barRect->GetGameObject().GetComponent<TimingBarController>();
    // The hoop the bar points at now stands out; the rest stay readable behind it.
    const std::size_t target =
        bar ? ThrownBallController::HoopForPower(bar->m_NormalizedBarLevel) : kHoops;
    // Nearest first: the far hoops crowd together on screen, and a label that would sit on the
    // one before it is left out unless it is the target.
    float lastTop = -1.0e9f;
    for (std::size_t i = 0; i < kHoops; ++i) {
        engine::RectTransform* rect = m_Labels[i].Get();
        const EndHoop* hoop = i < ball->m_EndHoops.size() ? ball->m_EndHoops[i].Get() : nullptr;
        const engine::Transform* aim = hoop ? hoop->m_HoopPos.Get() : nullptr;
        if (!rect) continue;
        const glm::vec3 screen =
            aim ? camera->WorldToScreenPoint(aim->Position() + m_Offset) : glm::vec3(-1.0f);
        const glm::vec2 at = glm::vec2(screen) / canvas->ScaleFactor();
        const float size = screen.z > 0.0f
                               ? std::clamp(m_FullSizeDistance / screen.z, 0.35f, 1.0f) *
                                     (i == target ? 1.3f : 1.0f)
                               : 0.0f;
        const float height = rect->m_SizeDelta.y * size;
        // Behind the camera a point has no place on screen.
        const bool shown = screen.z > 0.0f && (i == target || at.y - height * 0.5f >= lastTop);
        if (rect->GetGameObject().ActiveSelf() != shown) rect->GetGameObject().SetActive(shown);
        if (!shown) continue;
        lastTop = std::max(lastTop, at.y + height * 0.5f);
        rect->m_AnchoredPosition = at;
        rect->GetTransform().SetLocalScale(glm::vec3(size));
        if (engine::Text* text = m_Texts[i].Get()) text->m_Color.a = i == target ? 1.0f : 0.75f;
    }
}

}  // namespace game
