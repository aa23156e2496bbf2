#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

class TimingBarController;

/// The finish line. Every frame of the race it compares the world z of the player and of the
/// opponent with its own; the first runner strictly past it decides the race. It announces the
/// outcome, stops the camera rig following and glides it to a final pose, and after a win slides
/// the end field into place and brings up the power bar and the confetti once the player has
/// been carried to its end mark. No trigger volume: the z comparison alone decides.
class EndTrigger : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EndTrigger";
    static void Describe(engine::TypeBuilder<EndTrigger>& t);

    /// The power bar's timing component, found on the menu's m_PowerBar before the first frame.
    engine::Ref<TimingBarController> m_TimingBarController;
    /// The opponent crossed before the player.
    bool m_OpponentWins = false;
    /// The player crossed (won or lost); the check never runs again in this scene.
    bool m_LevelEnded = false;

    /// The opponent crossed first: the opponent's end mark (world units), the carry time (s).
    static inline engine::Event<glm::vec3, float> OnOpponentWin;
    /// The player crossed first: the player's end mark (world units) and the carry time (s).
    static inline engine::Event<glm::vec3, float> OnPlayerWin;
    /// The player crossed after the opponent: the player's end mark and the carry time (s).
    static inline engine::Event<glm::vec3, float> OnPlayerLose;

    /// Marker whose world x the end field slides to after a win.
    engine::Ref<engine::Transform> m_EndFieldPos;
    /// The camera rig's final world position and rotation after a won race.
    engine::Ref<engine::Transform> m_FinalCameraWinPosRot;
    /// The camera rig's final world position and rotation after a lost race.
    engine::Ref<engine::Transform> m_FinalCameraLosePosRot;
    /// Where the player is carried after crossing, won or lost.
    engine::Ref<engine::Transform> m_PlayerEndPosition;
    /// Where the opponent is carried after winning.
    engine::Ref<engine::Transform> m_OpponentEndPosition;
    /// Slid along world x only when the player wins: it brings the bonus hoops into the throw.
    engine::Ref<engine::GameObject> m_EndField;
    /// Laid out inactive; activated (which plays the burst) for the player's win.
    engine::Ref<engine::GameObject> m_PlayerConfetti;
    /// Laid out inactive; activated for the opponent's win.
    engine::Ref<engine::GameObject> m_OpponentConfetti;
    /// Seconds of the camera rig's move and turn to its final pose; the shake of a loss rides
    /// on the move.
    float m_CameraMoveTime = 0.0f;
    /// Seconds a runner takes to reach its end mark: passed with every finish event, the end
    /// field's slide, and the delay before the power bar and the confetti.
    float m_PlayerMoveTime = 0.0f;

    /// Finds the power bar's timing component.
    void OnStart() override;
    /// The finish check.
    void OnUpdate() override;

private:
    void PlayerWins();
    void PlayerLose();
    void OpponentWins();
    /// Shows the power bar and starts its sweep ("InitiateBar").
    void InitiateBar();
    void ConfettiPlayer();
    void ConfettiOpponent();

    /// The camera rig stops following and turns and glides to `pose`.
    void MoveCameraTo(const engine::Transform* pose, std::string_view which);
    /// The world position of an end mark, read at the moment of the crossing.
    glm::vec3 EndMark(const engine::Transform* mark, std::string_view which) const;
    bool m_WarnedNoPlayer = false;
};

}  // namespace game
