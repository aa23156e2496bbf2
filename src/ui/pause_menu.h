#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace game {

/// The pause screen of a level's canvas. The race pauses when the window loses focus or when the
/// player asks (the pause button, Escape or the phone's back key, which the buttons' keys carry);
/// the overlay then holds the pause, so getting the focus back does not throw the player into a
/// running race. From the overlay the player resumes or goes back to the level's start menu,
/// which is a restart with its reports and interstitial.
///
/// Only a race in progress (state Started or Endgame) is paused behind the overlay: on the start
/// menu and on the win and fail screens nothing runs that the player could miss, so focus loss
/// just stops the clocks until the focus is back.
class PauseMenu : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PauseMenu";
    static void Describe(engine::TypeBuilder<PauseMenu>& t);

    /// The overlay: activated at full size when the game pauses, deactivated on resume.
    engine::Ref<engine::RectTransform> m_Overlay;
    /// The small button in the corner during the race; optional.
    engine::Ref<engine::RectTransform> m_PauseButton;

    /// Shows the pause button while a race can be paused, and keeps it away otherwise.
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

    /// Pauses the race and shows the overlay.
    void Pause();
    /// Hides the overlay and lets the game run on.
    void Resume();
    /// Lets go of the pause and restarts the level at its start menu.
    void BackToMenu();

    bool Showing() const { return m_Showing; }

private:
    bool RaceInProgress() const;
    void Show();
    void Hide();

    bool m_Showing = false;
};

}  // namespace game
