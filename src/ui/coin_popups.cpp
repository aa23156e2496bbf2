/*
 * Shows a rising, fading label at the spot where each coin was collected, from a fixed pool that
 * OnStart fills. CoinScript's collected event takes the next slot in turn, turns the coin's world
 * point into canvas units and starts the label's age at 0. OnUpdate then ages the running labels,
 * Place derives position, scale and alpha from that age alone, and a label whose time is up is
 * hidden and marked free with a negative age. The coin's world point is kept so that a resize can
 * work out the start again.
 */
#include "ui/coin_popups.h"

#include <algorithm>

#include "engine/present/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/world/world.h"
#include "runners/coin_script.h"

namespace game {

void CoinPopups::Describe(engine::TypeBuilder<CoinPopups>& t) {
    t.Field("m_Popup", &CoinPopups::m_Popup)
        .Field("m_RiseDistance", &CoinPopups::m_RiseDistance)
        .Field("m_Seconds", &CoinPopups::m_Seconds)
        .Validate([](const CoinPopups& p) {
            std::vector<std::string> problems;
            // Place divides by m_Seconds; written as a negated test so that NaN is refused as well
            // as zero and negatives.
            if (!(p.m_Seconds > 0.0f)) problems.emplace_back("m_Seconds must be above 0");
            return problems;
        });
}

void CoinPopups::OnEnable() {
    // Paired with the Remove in OnDisable, so a disabled component starts no labels.
    CoinScript::OnCollected.Add(this, &CoinPopups::CoinScript_OnCollected);
}

void CoinPopups::OnDisable() {
    CoinScript::OnCollected.Remove(this, &CoinPopups::CoinScript_OnCollected);
}

void CoinPopups::OnStart() {
    engine::RectTransform* source = m_Popup.Get();
    if (!source) return;
    engine::Transform* parent = source->GetTransform().Parent();
    for (int i = 0; i < kMaxPopups; ++i) {
        // Slot 0 is the designer's element itself and the rest are copies. It is switched off in
        // the first round, before the first copy is made from it.
        engine::GameObject& object =
            i == 0 ? source->GetGameObject()
                   : GetGameObject().GetScene().Instantiate(source->GetGameObject(), parent);
        object.SetActive(false);
        Label& label = m_Labels[static_cast<std::size_t>(i)];
        label.rect =
            engine::Ref<engine::RectTransform>(object.GetComponent<engine::RectTransform>());
        label.text = engine::Ref<engine::Text>(object.GetComponentInChildren<engine::Text>());
    }
}

std::optional<glm::vec2> CoinPopups::CanvasPointOf(glm::vec3 worldPosition) const {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    const engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!camera || !canvas) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    // Behind the camera the point means nothing.
    if (screen.z <= 0.0f) return std::nullopt;
    // Screen pixels become canvas units: at a scale factor of 2, pixel (600, 400) is canvas point
    // (300, 200).
    return glm::vec2(screen) / canvas->ScaleFactor();
}

void CoinPopups::CoinScript_OnCollected(glm::vec3 worldPosition) {
    Label& label = m_Labels[static_cast<std::size_t>(m_Next)];
    engine::RectTransform* rect = label.rect.Get();
    if (!rect) return;
    // The turn passes even if the coin then proves to be behind the camera. A slot still rising is
    // simply restarted, so a seventh quick coin takes over the first one's label.
    m_Next = (m_Next + 1) % kMaxPopups;
    // The counter still counts a coin whose point is off the screen.
    const std::optional<glm::vec2> from = CanvasPointOf(worldPosition);
    if (!from) return;
    label.coin = worldPosition;
    label.from = *from;
    label.age = 0.0f;
    // Placed before it is switched on, so the label does not appear where its last run ended.
    Place(label);
    rect->GetGameObject().SetActive(true);
}

void CoinPopups::Place(Label& label) const {
    engine::RectTransform* rect = label.rect.Get();
    if (!rect) return;
    // With the default 0.8 seconds, an age of 0.4 gives t = 0.5: the rise is 0.75 of 170, or 127.5
    // units, and the fade is just about to begin. The growth from 0.6 to full size is over by t =
    // 0.15.
    const float t = label.age / m_Seconds;
    // Out fast, then drifting: the eye catches the pop and the label gets out of the way.
    const float rise = 1.0f - (1.0f - t) * (1.0f - t);
    rect->m_AnchoredPosition = label.from + glm::vec2(0.0f, m_RiseDistance * rise);
    const float grow = t < 0.15f ? 0.6f + 0.4f * t / 0.15f : 1.0f;
    rect->GetTransform().SetLocalScale(glm::vec3(grow));
    if (engine::Text* text = label.text.Get())
        text->m_Color.a = std::clamp(2.0f - 2.0f * t, 0.0f, 1.0f);
}

void CoinPopups::OnUpdate() {
    const float dt = GetWorld().GetClock().DeltaTime();
    for (Label& label : m_Labels) {
        if (label.age < 0.0f) continue;
        engine::RectTransform* rect = label.rect.Get();
        label.age += dt;
        // The slot is freed even when its element is gone, so Rising does not count it for ever.
        if (!rect || label.age >= m_Seconds) {
            label.age = -1.0f;
            if (rect) rect->GetGameObject().SetActive(false);
            continue;
        }
        Place(label);
    }
}

void CoinPopups::OnScreenResize() {
    // A label keeps its place over the coin on the new screen; kept in canvas units of the old
    // one it would hang over nothing, still as a paused race has it until it goes on.
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
        canvas->SetScreenSize(GetWorld().ScreenSize());
    // The canvas has to have its new size by now, since CanvasPointOf divides by its scale factor.
    // Ages are left alone, so a label goes on from the same moment of its rise.
    for (Label& label : m_Labels) {
        if (label.age < 0.0f) continue;
        const std::optional<glm::vec2> from = CanvasPointOf(label.coin);
        engine::RectTransform* rect = label.rect.Get();
        if (!from) {
            label.age = -1.0f;
            if (rect) rect->GetGameObject().SetActive(false);
            continue;
        }
        label.from = *from;
        Place(label);
    }
}

int CoinPopups::Rising() const {
    return static_cast<int>(std::count_if(m_Labels.begin(), m_Labels.end(),
                                          [](const Label& l) { return l.age >= 0.0f; }));
}

}  // namespace game
