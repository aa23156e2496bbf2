#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Task;
}

namespace game {

/// The power bar of the final throw. Once started its level sweeps from empty to full and back
/// without end, m_BarFillTime seconds each way; the first touch that begins while the level is
/// in its end phase freezes it and announces the level (0 to 1) as the throw's power. The power
/// bar shrinks away half a second later.
class TimingBarController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TimingBarController";
    static void Describe(engine::TypeBuilder<TimingBarController>& t);

    /// Seconds from the accepted touch to the power bar shrinking away.
    static constexpr float kDisableDelay = 0.5f;
    /// The bar ticks each time its level crosses one of this many equal steps.
    static constexpr int kTickSteps = 8;

    /// Full height of the mask in canvas units, read when the component is enabled.
    float m_InitialBarHeight = 0.0f;
    /// The power has been set; every later touch in this scene is ignored.
    bool m_Touched = false;

    /// The tap that froze the bar: the power, in [0, 1].
    static inline engine::Event<float> OnBarSet;

    /// The rectangle whose height shows the level; its width stays as laid out.
    engine::Ref<engine::RectTransform> m_BarMask;
    /// Seconds of one sweep, empty to full or full to empty (> 0; usually 1).
    float m_BarFillTime = 1.0f;
    /// The level on display, 0 (empty) to 1 (full).
    float m_NormalizedBarLevel = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the mask and starts the sweep at empty.
    void InitiateTiming();

private:
    void HoldController_OnStartTouch(float obj);
    void BarSetValue(float value);
    /// The sweep from `startValue` to `endValue`, then back, without end.
    engine::Task BarFill(float startValue, float endValue);
    void SetBarLevel();
    /// A tick when the level has crossed into another step since the last one, pitched by
    /// the level so the player hears the bar fill.
    void TickIfStepped();
    /// Hides the power bar ("DisableBar").
    void DisableBar();

    bool m_WarnedFillTime = false;
    int m_TickStep = 0;
};

}  // namespace game
