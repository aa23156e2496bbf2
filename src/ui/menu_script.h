#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// The menu on a level's canvas: the screen's elements, the pop-in and shrink with which every
/// element of the interface is shown and hidden, the play, next-level and restart buttons, and
/// the vibration button that switches haptics and slides in and out.
class MenuScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MenuScript";
    static void Describe(engine::TypeBuilder<MenuScript>& t);

    /// Seconds of the pop-in and of the shrink.
    static constexpr float kButtonSeconds = 0.3f;
    /// Seconds of the vibration button's slide in or out.
    static constexpr float kVibrationSlideSeconds = 0.45f;
    /// Canvas x the vibration button slides from and back to (off the left edge).
    static constexpr float kVibrationHiddenX = -300.0f;

    engine::Sprite m_Vibrate;     ///< Vibration button icon while haptics are on.
    engine::Sprite m_VibrateNot;  ///< Vibration button icon while haptics are off.
    engine::Ref<engine::Image> m_VibrateImage;
    engine::Ref<engine::RectTransform> m_PlayButton;
    engine::Ref<engine::RectTransform> m_NextGameButton;
    engine::Ref<engine::RectTransform> m_RestartButton;
    /// Activated by the fail screen only.
    engine::Ref<engine::RectTransform> m_Background;
    engine::Ref<engine::RectTransform> m_ProgressionBar;
    engine::Ref<engine::RectTransform> m_VibrateButton;
    engine::Ref<engine::RectTransform> m_PowerBar;
    /// The coin total; its parent element is what the start menu shows.
    engine::Ref<engine::Text> m_CoinText;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::Text> m_EarnedCoin;

    /// Brings the icon and the global haptics switch in line with a saved "off".
    void OnStart() override;

    /// Activates `button`, drops it to scale 0 and grows it to 1 over 0.3 s, overshooting.
    void ButtonInit(engine::RectTransform& button);
    /// Shrinks `button` to scale 0 over 0.3 s; it stays active.
    void ButtonDisable(engine::RectTransform& button);
    /// Pressed look: a rigid-impact pulse and scale 0.8 at once.
    void ButtonPress(engine::RectTransform& button);
    /// Normal look: scale 1 at once.
    void ButtonRelease(engine::RectTransform& button);

    /// The play button: starts the race and slides the vibration button out.
    void StartLevel();
    /// The next-level button.
    void StartNextLevel();
    /// The restart button.
    void Restart();

    /// The vibration button: the icon on display decides which way it toggles.
    void SetVibration();
    void TurnHapticsOn();
    void TurnHapticsOff();
    /// Activates the vibration button at x = -300 and slides it to canvas x 0 over 0.45 s.
    void VibrationButtonInit();
    /// Slides the vibration button to canvas x -300 over 0.45 s, then deactivates it.
    void VibrationButtonClose();

private:
    void VibrateDeactivate();
    /// Slides `element` so that its pivot reaches canvas x `x`.
    engine::TweenHandle SlideToCanvasX(engine::RectTransform& element, float x, float seconds);
};

}  // namespace game
