#pragma once

#include <optional>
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
/// the vibration button that switches haptics and slides in and out, and beside it the sound and
/// music switches, which slide with it and keep the player's choice in settings.json.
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
    engine::Sprite m_Sound;     ///< Sound switch icon while effects are on.
    engine::Sprite m_SoundNot;  ///< Sound switch icon while effects are off.
    engine::Ref<engine::Image> m_SoundImage;
    engine::Ref<engine::RectTransform> m_SoundButton;
    engine::Sprite m_Music;     ///< Music switch icon while music is on.
    engine::Sprite m_MusicNot;  ///< Music switch icon while music is off.
    engine::Ref<engine::Image> m_MusicImage;
    engine::Ref<engine::RectTransform> m_MusicButton;

    /// Brings the icon and the global haptics switch in line with a saved "off", and the sound
    /// and music icons in line with their switches.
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

    /// The sound switch: like the vibration button, the icon on display decides which way it
    /// goes; the new choice is saved at once.
    void SetSound();
    /// The music switch, the same way.
    void SetMusic();
    /// Slides the sound and music switches in as VibrationButtonInit does its button.
    void SoundButtonsInit();
    /// Slides them out as VibrationButtonClose does, then deactivates them.
    void SoundButtonsClose();

private:
    void VibrateDeactivate();
    void SoundButtonsDeactivate();
    /// Activates `button` off the left edge and slides it to its resting place.
    void SlideIn(engine::RectTransform& button);
    /// Flips `image` between `on` and `off`; the icon it showed decides. Returns the new state
    /// (true: on), or nothing when there is no image (`field` names it in the warning).
    std::optional<bool> FlipIcon(engine::Ref<engine::Image>& image, const engine::Sprite& on,
                                 const engine::Sprite& off, std::string_view field);
    /// Writes the two switches to settings.json in the data folder.
    void SaveSoundSettings();
    /// Slides `element` so that its pivot reaches canvas x `x`.
    engine::TweenHandle SlideToCanvasX(engine::RectTransform& element, float x, float seconds);
};

}  // namespace game
