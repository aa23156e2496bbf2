/*
 * Sweeps a level up and down, shows it as the height of a mask and turns the player's touch into
 * the throw's power. InitiateTiming starts the BarFill task, which writes m_NormalizedBarLevel
 * each frame and passes it on to the mask and the tick sound. The touch handler reads that same
 * level, announces it and stops the task. The mask's full height has to be measured in OnEnable
 * before a sweep starts to scale it.
 */
#include "ball/timing_bar_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tasks/task.h"
#include "engine/world/world.h"
#include "input/hold_controller.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {
namespace {

float HeightOf(const engine::RectTransform& rect) {
    return rect.LocalRect().size.y;
}

/// Sets the rectangle's height whatever its anchors: the stretch between them stays, the size
/// beyond them takes the difference.
void SetHeightOf(engine::RectTransform& rect, float height) {
    // Example: a rectangle 200 high with a size delta of -20 is to become 50 high; the delta
    // becomes -20 + (50 - 200) = -170, and the 220 between the anchors minus 170 leaves 50.
    rect.m_SizeDelta.y += height - HeightOf(rect);
}

}  // namespace

void TimingBarController::Describe(engine::TypeBuilder<TimingBarController>& t) {
    // The touch handler passes the name "DisableBar" to Invoke as a string, so the name there and
    // the one registered here must stay the same.
    t.Field("m_BarMask", &TimingBarController::m_BarMask, true)
        .Field("m_BarFillTime", &TimingBarController::m_BarFillTime)
        .Method("InitiateTiming", &TimingBarController::InitiateTiming)
        .Method("DisableBar", &TimingBarController::DisableBar)
        .Validate([](const TimingBarController& bar) {
            std::vector<std::string> problems;
            if (!(bar.m_BarFillTime > 0.0f))
                problems.push_back(fmt::format(
                    "m_BarFillTime {} must be above 0: it is one sweep of the power bar in "
                    "seconds, and with none the sweeps would turn without end in one frame",
                    bar.m_BarFillTime));
            return problems;
        });
}

void TimingBarController::OnEnable() {
    // SetBarLevel multiplies this height by the level; without a mask it stays as it was and the
    // sweep runs unseen.
    if (const engine::RectTransform* mask = m_BarMask.Get()) m_InitialBarHeight = HeightOf(*mask);
    HoldController::OnStartTouch.Add(this, &TimingBarController::HoldController_OnStartTouch);
}

void TimingBarController::OnDisable() {
    HoldController::OnStartTouch.Remove(this, &TimingBarController::HoldController_OnStartTouch);
}

void TimingBarController::InitiateTiming() {
    if (engine::RectTransform* mask = m_BarMask.Get()) mask->GetGameObject().SetActive(true);
    StartTask(BarFill(0.0f, 1.0f));
}

engine::Task TimingBarController::BarFill(float startValue, float endValue) {
    // Each sweep turns into the next one inside the same step, so the frame of a turn shows
    // the end value exactly: the new sweep's first value is the old one's last.
    for (float from = startValue, to = endValue;; std::swap(from, to)) {
        float elapsed = 0.0f;
        while (elapsed < m_BarFillTime) {
            const float fraction = std::clamp(elapsed / m_BarFillTime, 0.0f, 1.0f);
            // Computed before the time is added, so a sweep's first frame shows its start value.
            // With a fill time of 1 and frames of 0.3 the levels are 0, 0.3, 0.6 and 0.9; the sum
            // is then 1.2 and the sweep turns, dropping the extra 0.2.
            m_NormalizedBarLevel = from + (to - from) * fraction;
            elapsed += GetWorld().GetClock().DeltaTime();
            SetBarLevel();
            TickIfStepped();
            co_await engine::NextFrame{};
        }
        // With a valid fill time the next sweep writes this same value again before the task
        // waits; without one, this line alone sets the level.
        m_NormalizedBarLevel = to;
        if (!(m_BarFillTime > 0.0f)) {
            // Without a sweep length every turn would start the next inside this frame,
            // forever: turn once per frame instead (the scene checker reports the value).
            if (!m_WarnedFillTime) {
                m_WarnedFillTime = true;
                engine::Log::Error(
                    "TimingBarController on '{}': m_BarFillTime {} is not above 0; the bar "
                    "turns once per frame",
                    GetGameObject().Name(), m_BarFillTime);
            }
            SetBarLevel();
            co_await engine::NextFrame{};
        }
    }
}

void TimingBarController::SetBarLevel() {
    if (engine::RectTransform* mask = m_BarMask.Get())
        SetHeightOf(*mask, m_InitialBarHeight * m_NormalizedBarLevel);
}

void TimingBarController::TickIfStepped() {
    // A level of 0.3 gives step 2; a full bar would give 8 and is held at 7, so reaching the very
    // top adds no tick. Falling into a lower step ticks as well.
    const int step =
        std::clamp(static_cast<int>(m_NormalizedBarLevel * kTickSteps), 0, kTickSteps - 1);
    if (step == m_TickStep) return;
    m_TickStep = step;
    // The factor runs from 1 at empty to 2 at full, one octave, and is about 1.41 halfway.
    PlaySound(GetWorld(), sounds::kBarTick, 1.0f, std::exp2(m_NormalizedBarLevel));
}

void TimingBarController::HoldController_OnStartTouch(float /*obj*/) {
    const GameSession* manager = GameSession::Instance.Get();
    // Touches during the race reach this handler too, so the state test drops them without using
    // up the one accepted touch.
    if (!manager || manager->m_GameState != GameState::Endgame || m_Touched) return;
    PlaySound(GetWorld(), sounds::kBarStop);
    // Announces the level BarFill wrote last, so the power matches the height on display.
    BarSetValue(m_NormalizedBarLevel);
    // BarFill has no end of its own; stopping it keeps the bar at the announced level.
    StopAllTasks();
    m_Touched = true;
    Invoke("DisableBar", kDisableDelay);
}

void TimingBarController::BarSetValue(float value) {
    OnBarSet.Raise(value);
}

void TimingBarController::DisableBar() {
    GameSession* manager = GameSession::Instance.Get();
    // Hides the session's whole power bar, not just the mask; without a session or a bar nothing
    // happens.
    if (engine::RectTransform* bar = manager ? manager->PowerBar() : nullptr)
        manager->HideOnScreen(*bar);
}

}  // namespace game
