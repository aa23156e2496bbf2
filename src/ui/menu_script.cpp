/*
 * Handles the menu's buttons: their show, hide and press looks, the calls that start or restart a
 * level, and the switches for vibration, sound and music. Level calls go straight to the
 * GameSession. A switch reads its state from the icon on display, flips it, applies the new state
 * to the world and then saves it, vibration through the session and sound and music through a
 * SettingsStore. The switch buttons slide in from a hidden x and slide back out when play starts,
 * and are deactivated only once the slide has ended.
 */
#include "ui/menu_script.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "core/game_session.h"
#include "core/haptic_pulse.h"
#include "core/settings_store.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/world/world.h"
#include "services/services.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

using engine::platform::HapticKind;

void MenuScript::Describe(engine::TypeBuilder<MenuScript>& t) {
    t.Field("m_Vibrate", &MenuScript::m_Vibrate)
        .Field("m_VibrateNot", &MenuScript::m_VibrateNot)
        .Field("m_VibrateImage", &MenuScript::m_VibrateImage)
        .Field("m_PlayButton", &MenuScript::m_PlayButton)
        .Field("m_NextGameButton", &MenuScript::m_NextGameButton)
        .Field("m_RestartButton", &MenuScript::m_RestartButton)
        .Field("m_Background", &MenuScript::m_Background)
        .Field("m_ProgressionBar", &MenuScript::m_ProgressionBar)
        .Field("m_VibrateButton", &MenuScript::m_VibrateButton)
        .Field("m_PowerBar", &MenuScript::m_PowerBar)
        .Field("m_CoinText", &MenuScript::m_CoinText)
        .Field("m_LevelText", &MenuScript::m_LevelText)
        .Field("m_EarnedCoin", &MenuScript::m_EarnedCoin)
        .Field("m_Sound", &MenuScript::m_Sound)
        .Field("m_SoundNot", &MenuScript::m_SoundNot)
        .Field("m_SoundImage", &MenuScript::m_SoundImage)
        .Field("m_SoundButton", &MenuScript::m_SoundButton)
        .Field("m_Music", &MenuScript::m_Music)
        .Field("m_MusicNot", &MenuScript::m_MusicNot)
        .Field("m_MusicImage", &MenuScript::m_MusicImage)
        .Field("m_MusicButton", &MenuScript::m_MusicButton)
        // Buttons pass their own element: pointer down and up give the pressed look.
        .Method("ButtonInit", &MenuScript::ButtonInit)
        .Method("ButtonDisable", &MenuScript::ButtonDisable)
        .Method("ButtonPress", &MenuScript::ButtonPress)
        .Method("ButtonRelease", &MenuScript::ButtonRelease)
        .Method("StartLevel", &MenuScript::StartLevel)
        .Method("StartNextLevel", &MenuScript::StartNextLevel)
        .Method("Restart", &MenuScript::Restart)
        .Method("SetVibration", &MenuScript::SetVibration)
        .Method("TurnHapticsOn", &MenuScript::TurnHapticsOn)
        .Method("TurnHapticsOff", &MenuScript::TurnHapticsOff)
        .Method("VibrationButtonInit", &MenuScript::VibrationButtonInit)
        .Method("VibrationButtonClose", &MenuScript::VibrationButtonClose)
        .Method("VibrateDeactivate", &MenuScript::VibrateDeactivate)
        .Method("SetSound", &MenuScript::SetSound)
        .Method("SetMusic", &MenuScript::SetMusic)
        .Method("SoundButtonsInit", &MenuScript::SoundButtonsInit)
        .Method("SoundButtonsClose", &MenuScript::SoundButtonsClose)
        .Method("SoundButtonsDeactivate", &MenuScript::SoundButtonsDeactivate);
}

void MenuScript::OnStart() {
    // The scene is expected to show the "on" icons; only a switch that is off has its icon
    // replaced. SetSound and SetMusic later read these icons as the current state, so they have to
    // be right from the start.
    if (engine::Image* image = m_SoundImage.Get(); image && !SoundEnabled(GetWorld()))
        image->m_Sprite = m_SoundNot;
    if (engine::Image* image = m_MusicImage.Get(); image && !MusicEnabled(GetWorld()))
        image->m_Sprite = m_MusicNot;
    GameSession* manager = GameSession::Instance.Get();
    // Haptics are only ever turned off here. With no session, or with the flag on, both the icon
    // and the world's setting stay as they are.
    if (!manager || manager->m_Haptics) return;
    if (engine::Image* image = m_VibrateImage.Get()) image->m_Sprite = m_VibrateNot;
    SetHapticsEnabled(GetWorld(), false);
}

void MenuScript::ButtonInit(engine::RectTransform& button) {
    engine::Transform& t = button.GetTransform();
    engine::TweenManager& tweens = GetWorld().GetTweens();
    // A show right after a hide (or the reverse) must win, not fight the older tween.
    tweens.KillTweensOf(t);
    button.GetGameObject().SetActive(true);
    // The scale starts at zero after activation so that the tween has something to grow from,
    // whatever size an earlier hide or press left.
    t.SetLocalScale(glm::vec3(0.0f));
    tweens.Scale(t, glm::vec3(1.0f), kButtonSeconds).SetEase(engine::Ease::OutBack);
}

void MenuScript::ButtonDisable(engine::RectTransform& button) {
    engine::Transform& t = button.GetTransform();
    engine::TweenManager& tweens = GetWorld().GetTweens();
    tweens.KillTweensOf(t);
    // The button shrinks to nothing but its object stays active; ButtonInit brings it back by
    // scaling it up again.
    tweens.Scale(t, glm::vec3(0.0f), kButtonSeconds).SetEase(engine::Ease::InBack);
}

void MenuScript::ButtonPress(engine::RectTransform& button) {
    HapticPulse(GetWorld(), HapticKind::RigidImpact);
    PlaySound(GetWorld(), sounds::kClick);
    // Set at once, without a tween, and held until ButtonRelease puts the scale back to 1.
    button.GetTransform().SetLocalScale(glm::vec3(0.8f));
}

void MenuScript::ButtonRelease(engine::RectTransform& button) {
    button.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void MenuScript::StartLevel() {
    // This is the play button of the current level: it calls EnablePlay, while the session's own
    // StartLevel is called from StartNextLevel. The switches slide away even if there is no
    // session.
    if (GameSession* manager = GameSession::Instance.Get()) manager->EnablePlay();
    VibrationButtonClose();
    SoundButtonsClose();
}

void MenuScript::StartNextLevel() {
    if (GameSession* manager = GameSession::Instance.Get()) manager->StartLevel();
}

void MenuScript::Restart() {
    if (GameSession* manager = GameSession::Instance.Get()) manager->RestartLevel();
}

void MenuScript::SetVibration() {
    engine::Image* image = m_VibrateImage.Get();
    if (!image) {
        engine::Log::Warning("MenuScript on '{}': m_VibrateImage is empty; haptics unchanged",
                             GetGameObject().Name());
        return;
    }
    // The icon on display, not the saved flag, decides: the two can only disagree when the
    // scene's icon was set up wrong, and then the button still toggles what the player sees.
    if (image->m_Sprite == m_Vibrate) {
        TurnHapticsOff();
        image->m_Sprite = m_VibrateNot;
    } else {
        TurnHapticsOn();
        image->m_Sprite = m_Vibrate;
    }
}

void MenuScript::TurnHapticsOff() {
    // Without a session the choice is not saved, but it still takes effect in the world below.
    if (GameSession* manager = GameSession::Instance.Get()) {
        manager->m_Haptics = false;
        manager->Save();
    }
    // Felt before the switch goes off, so the player knows what the tap did.
    HapticPulse(GetWorld(), HapticKind::Warning, true);
    SetHapticsEnabled(GetWorld(), false);
}

void MenuScript::TurnHapticsOn() {
    if (GameSession* manager = GameSession::Instance.Get()) {
        manager->m_Haptics = true;
        manager->Save();
    }
    // The reverse of the order in TurnHapticsOff: haptics must be on before the pulse, or the
    // confirming tap would not be felt.
    SetHapticsEnabled(GetWorld(), true);
    HapticPulse(GetWorld(), HapticKind::Success, true);
}

// Returns the running tween so that the caller can add its easing and completion step. Only x
// changes; the y of the anchored position is kept as the target's y.
engine::TweenHandle MenuScript::SlideToCanvasX(engine::RectTransform& element, float x,
                                               float seconds) {
    // Elements move by their anchored position; the target is a canvas x, so convert through
    // the parent's scale (a popping parent may be scaled).
    float parentScale = 1.0f;
    if (const engine::Transform* parent = element.GetTransform().Parent()) {
        if (const auto* rect = parent->GetGameObject().GetComponent<engine::RectTransform>()) {
            // The length of the matrix's first column is the parent's scale along x, and it stays
            // right if the parent is rotated.
            parentScale = glm::length(glm::vec2(rect->CanvasMatrix()[0]));
        }
    }
    glm::vec2 to = element.m_AnchoredPosition;
    // The remaining canvas distance is divided by the parent's scale: from canvas x 100 to 0 under
    // a parent at scale 0.5, the anchored x must change by -200. Under a parent shrunk to almost
    // nothing the division would blow up, so x is left where it is.
    if (parentScale > 1e-6f) to.x += (x - element.WorldPosition().x) / parentScale;
    return GetWorld().GetTweens().MoveAnchored(element, to, seconds);
}

void MenuScript::SlideIn(engine::RectTransform& button) {
    button.GetGameObject().SetActive(true);
    // Put at the hidden x before the tween is made, because SlideToCanvasX measures the distance
    // from where the element stands now.
    button.m_AnchoredPosition.x = kVibrationHiddenX;
    SlideToCanvasX(button, 0.0f, kVibrationSlideSeconds).SetEase(engine::Ease::OutExpo);
}

void MenuScript::VibrationButtonInit() {
    if (engine::RectTransform* button = m_VibrateButton.Get()) SlideIn(*button);
}

void MenuScript::VibrationButtonClose() {
    engine::RectTransform* button = m_VibrateButton.Get();
    if (!button) return;
    // The slide can outlast this menu, for instance when the scene changes, so the callback holds
    // a Ref and checks it instead of capturing this.
    engine::Ref<MenuScript> self(this);
    SlideToCanvasX(*button, kVibrationHiddenX, kVibrationSlideSeconds)
        .SetEase(engine::Ease::InExpo)
        .OnComplete([self] {
            if (MenuScript* menu = self.Get()) menu->VibrateDeactivate();
        });
}

void MenuScript::VibrateDeactivate() {
    if (engine::RectTransform* button = m_VibrateButton.Get())
        button->GetGameObject().SetActive(false);
}

// Flips the icon and returns the new state, or nothing when the image is missing. Callers must
// tell that empty result from false, which means "now off"; that is why they test the optional
// first and read its value after.
std::optional<bool> MenuScript::FlipIcon(engine::Ref<engine::Image>& image,
                                         const engine::Sprite& on, const engine::Sprite& off,
                                         std::string_view field) {
    engine::Image* shown = image.Get();
    if (!shown) {
        engine::Log::Warning("MenuScript on '{}': {} is empty; the switch is unchanged",
                             GetGameObject().Name(), field);
        return std::nullopt;
    }
    // Any sprite other than `on` is taken as off, so an unexpected icon turns the switch on and is
    // put right by the same tap.
    const bool turnOn = !(shown->m_Sprite == on);
    shown->m_Sprite = turnOn ? on : off;
    return turnOn;
}

void MenuScript::SetSound() {
    const std::optional<bool> on = FlipIcon(m_SoundImage, m_Sound, m_SoundNot, "m_SoundImage");
    if (!on) return;
    // Applied before the click below, which would otherwise still be silent, and before the save,
    // which reads the state back from the world.
    SetSoundEnabled(GetWorld(), *on);
    // The press's click was silent while the sound was off: this one tells it is back.
    if (*on) PlaySound(GetWorld(), sounds::kClick);
    SaveSoundSettings();
}

void MenuScript::SetMusic() {
    const std::optional<bool> on = FlipIcon(m_MusicImage, m_Music, m_MusicNot, "m_MusicImage");
    if (!on) return;
    SetMusicEnabled(GetWorld(), *on);
    SaveSoundSettings();
}

void MenuScript::SaveSoundSettings() {
    auto* services = GetWorld().GetService<services::Services>();
    // With no services or no data folder there is nowhere to write; the switch has already been
    // applied and simply is not saved.
    if (!services || services->DataFolderPath().empty()) return;
    // A write this run may not make leaves the choice in the audio for the rest of the run.
    std::string error;
    // Both flags are saved together whichever one changed, so the setters must have run before
    // this.
    SettingsStore(services->DataFolderPath(), services->Writer(), services->Permit())
        .Save({SoundEnabled(GetWorld()), MusicEnabled(GetWorld())}, error);
}

void MenuScript::SoundButtonsInit() {
    // Each button is optional by itself: if one is missing the other still slides in.
    for (auto* button : {m_SoundButton.Get(), m_MusicButton.Get()})
        if (button) SlideIn(*button);
}

void MenuScript::SoundButtonsClose() {
    engine::Ref<MenuScript> self(this);
    for (auto* button : {m_SoundButton.Get(), m_MusicButton.Get()}) {
        if (!button) continue;
        // Both slides start together and last equally long, and the end of either one deactivates
        // both buttons. The second callback then only repeats what the first did.
        SlideToCanvasX(*button, kVibrationHiddenX, kVibrationSlideSeconds)
            .SetEase(engine::Ease::InExpo)
            .OnComplete([self] {
                if (MenuScript* menu = self.Get()) menu->SoundButtonsDeactivate();
            });
    }
}

void MenuScript::SoundButtonsDeactivate() {
    for (auto* button : {m_SoundButton.Get(), m_MusicButton.Get()})
        if (button) button->GetGameObject().SetActive(false);
}

}  // namespace game
