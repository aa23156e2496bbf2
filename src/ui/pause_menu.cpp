/*
 * Keeps a running race paused behind an overlay, with m_Showing as the one record of whether it is
 * up. Pause and OnApplicationPause both enter through Show, which takes the world's pause hold,
 * while Resume and BackToMenu call Hide and then release that hold themselves.
 */
#include "ui/pause_menu.h"

#include "core/game_session.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace game {

void PauseMenu::Describe(engine::TypeBuilder<PauseMenu>& t) {
    t.Field("m_Overlay", &PauseMenu::m_Overlay)
        .Field("m_PauseButton", &PauseMenu::m_PauseButton)
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("BackToMenu", &PauseMenu::BackToMenu);
}

// Without a game session this is false, so neither the button nor the overlay can come up.
bool PauseMenu::RaceInProgress() const {
    const GameSession* manager = GameSession::Instance.Get();
    return manager && (manager->m_GameState == GameState::Started ||
                       manager->m_GameState == GameState::Endgame);
}

void PauseMenu::OnUpdate() {
    engine::RectTransform* button = m_PauseButton.Get();
    if (!button) return;
    const bool wanted = RaceInProgress() && !m_Showing;
    // Compares first, so SetActive is called only when the state changes and not on each update.
    // This also brings the button back after Resume, since Hide leaves it alone.
    if (button->GetGameObject().ActiveSelf() != wanted) button->GetGameObject().SetActive(wanted);
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && !m_Showing && RaceInProgress()) Show();
}

void PauseMenu::Pause() {
    if (m_Showing || !RaceInProgress()) return;
    Show();
}

void PauseMenu::Resume() {
    if (!m_Showing) return;
    Hide();
    GetWorld().SetPauseHeld(false);
}

// Unlike Resume it has no m_Showing check, so it restarts the level even when the overlay is down.
void PauseMenu::BackToMenu() {
    Hide();
    GetWorld().SetPauseHeld(false);
    if (GameSession* manager = GameSession::Instance.Get()) manager->RestartLevel();
}

void PauseMenu::Show() {
    m_Showing = true;
    // Tweens stand still while paused, so the overlay comes up at full size at once.
    if (engine::RectTransform* overlay = m_Overlay.Get()) {
        overlay->GetTransform().SetLocalScale(glm::vec3(1.0f));
        overlay->GetGameObject().SetActive(true);
    }
    if (engine::RectTransform* button = m_PauseButton.Get())
        button->GetGameObject().SetActive(false);
    GetWorld().SetPauseHeld(true);
}

void PauseMenu::Hide() {
    m_Showing = false;
    if (engine::RectTransform* overlay = m_Overlay.Get()) overlay->GetGameObject().SetActive(false);
}

}  // namespace game
