/*
 * Decides the race by comparing world z positions each frame, then starts what follows the finish.
 * OnUpdate picks one of three outcomes, and each raises its static event with an end mark and the
 * carry time, leaving the carrying of the runner to the handlers. Two flags hold the progress:
 * m_OpponentWins turns a later player crossing into a loss, and m_LevelEnded stops the check. The
 * end field and camera move by tweens, while the bar and confetti come through delayed Invoke
 * calls.
 */
#include "ball/end_trigger.h"

#include <fmt/format.h>

#include "ball/timing_bar_controller.h"
#include "camera/follow_player.h"
#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

// The three registered method names are the strings that PlayerWins and OpponentWins pass to
// Invoke, so renaming one means changing both places. Zero passes validation for either time; only
// negative values are reported.
void EndTrigger::Describe(engine::TypeBuilder<EndTrigger>& t) {
    t.Field("m_EndFieldPos", &EndTrigger::m_EndFieldPos, true)
        .Field("m_FinalCameraWinPosRot", &EndTrigger::m_FinalCameraWinPosRot, true)
        .Field("m_FinalCameraLosePosRot", &EndTrigger::m_FinalCameraLosePosRot, true)
        .Field("m_PlayerEndPosition", &EndTrigger::m_PlayerEndPosition, true)
        .Field("m_OpponentEndPosition", &EndTrigger::m_OpponentEndPosition, true)
        .Field("m_EndField", &EndTrigger::m_EndField, true)
        .Field("m_PlayerConfetti", &EndTrigger::m_PlayerConfetti, true)
        .Field("m_OpponentConfetti", &EndTrigger::m_OpponentConfetti, true)
        .Field("m_CameraMoveTime", &EndTrigger::m_CameraMoveTime)
        .Field("m_PlayerMoveTime", &EndTrigger::m_PlayerMoveTime)
        .Method("InitiateBar", &EndTrigger::InitiateBar)
        .Method("ConfettiPlayer", &EndTrigger::ConfettiPlayer)
        .Method("ConfettiOpponent", &EndTrigger::ConfettiOpponent)
        .Validate([](const EndTrigger& e) {
            std::vector<std::string> problems;
            if (e.m_CameraMoveTime < 0.0f)
                problems.push_back(fmt::format(
                    "m_CameraMoveTime {} is negative: it is the camera's glide in seconds",
                    e.m_CameraMoveTime));
            if (e.m_PlayerMoveTime < 0.0f)
                problems.push_back(fmt::format(
                    "m_PlayerMoveTime {} is negative: it is the carry to the end mark in seconds",
                    e.m_PlayerMoveTime));
            return problems;
        });
}

// A missing session, bar or component leaves the reference empty and costs only a warning, since
// InitiateBar tests the reference again before using it.
void EndTrigger::OnStart() {
    const GameSession* manager = GameSession::Instance.Get();
    if (const engine::RectTransform* bar = manager ? manager->PowerBar() : nullptr)
        m_TimingBarController = bar->GetGameObject().GetComponent<TimingBarController>();
    if (!m_TimingBarController)
        engine::Log::Warning(
            "EndTrigger on '{}': the menu's power bar has no TimingBarController; a won race "
            "will show no bar",
            GetGameObject().Name());
}

void EndTrigger::OnUpdate() {
    if (m_LevelEnded) return;
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    const engine::Transform* player = manager->PlayerTransform();
    // Without a player the opponent is not checked either, so no outcome is reached in such a
    // frame. The flag keeps the warning from repeating every frame.
    if (!player) {
        if (!m_WarnedNoPlayer) {
            m_WarnedNoPlayer = true;
            engine::Log::Warning("EndTrigger on '{}': no player to watch for the finish",
                                 GetGameObject().Name());
        }
        return;
    }
    // The player is tested first, so if both runners pass in the same frame the player wins. The
    // comparison is strict: with the line at z 100, a player at 100 has not finished and one at
    // 100.1 has.
    if (player->Position().z > GetTransform().Position().z) {
        if (m_OpponentWins)
            PlayerLose();
        else
            PlayerWins();
        return;
    }
    // Once the opponent has won, only the player's crossing is still awaited; without this return
    // OpponentWins would run again every frame.
    if (m_OpponentWins) return;
    // Read through the manager every frame: an opponent destroyed mid-race reads as absent.
    const engine::Transform* opponent = manager->OpponentTransform();
    if (!opponent) return;
    if (opponent->Position().z > GetTransform().Position().z) OpponentWins();
}

glm::vec3 EndTrigger::EndMark(const engine::Transform* mark, std::string_view which) const {
    if (mark) return mark->Position();
    engine::Log::Error("EndTrigger on '{}': {} is empty; the runner is sent to the finish line",
                       GetGameObject().Name(), which);
    return GetTransform().Position();
}

void EndTrigger::MoveCameraTo(const engine::Transform* pose, std::string_view which) {
    const GameSession* manager = GameSession::Instance.Get();
    FollowPlayer* cam = manager ? manager->Cam.Get() : nullptr;
    if (!cam) {
        engine::Log::Warning("EndTrigger on '{}': no camera rig to move to its final pose",
                             GetGameObject().Name());
        return;
    }
    // Following stops before the pose is checked, so an empty pose still ends the follow and the
    // camera gets no tween.
    cam->DisableFollow();
    if (!pose) {
        engine::Log::Error("EndTrigger on '{}': {} is empty; the camera stays where it is",
                           GetGameObject().Name(), which);
        return;
    }
    engine::TweenManager& tweens = GetWorld().GetTweens();
    tweens.Move(cam->GetTransform(), pose->Position(), m_CameraMoveTime)
        .SetEase(engine::Ease::InOutSine);
    tweens.Rotate(cam->GetTransform(), pose->EulerAngles(), m_CameraMoveTime)
        .SetEase(engine::Ease::InOutSine);
}

// The handlers run before m_LevelEnded is set, so they still read it as false. With
// m_PlayerMoveTime at 2, the event passes 2 s as the carry time, the field slides for 2 s, and the
// bar and confetti are due after 2 s; the camera runs on its own m_CameraMoveTime.
void EndTrigger::PlayerWins() {
    // A channel nobody listens to is not raised, and its end mark is then not read.
    if (OnPlayerWin.HandlerCount() > 0)
        OnPlayerWin.Raise(EndMark(m_PlayerEndPosition.Get(), "m_PlayerEndPosition"),
                          m_PlayerMoveTime);
    m_LevelEnded = true;
    if (engine::GameObject* field = m_EndField.Get()) {
        if (const engine::Transform* to = m_EndFieldPos.Get())
            GetWorld()
                .GetTweens()
                .MoveX(field->GetTransform(), to->Position().x, m_PlayerMoveTime)
                .SetEase(engine::Ease::InOutSine);
    }
    MoveCameraTo(m_FinalCameraWinPosRot.Get(), "m_FinalCameraWinPosRot");
    Invoke("InitiateBar", m_PlayerMoveTime);
    Invoke("ConfettiPlayer", m_PlayerMoveTime);
}

// Reached only after OpponentWins has set its flag. The field, bar and player confetti are left
// alone, so no throw follows.
void EndTrigger::PlayerLose() {
    if (OnPlayerLose.HandlerCount() > 0)
        OnPlayerLose.Raise(EndMark(m_PlayerEndPosition.Get(), "m_PlayerEndPosition"),
                           m_PlayerMoveTime);
    m_LevelEnded = true;
    MoveCameraTo(m_FinalCameraLosePosRot.Get(), "m_FinalCameraLosePosRot");
}

// m_LevelEnded stays false here, so OnUpdate goes on watching for the player, whose crossing then
// leads to PlayerLose. The camera is not moved until that happens.
void EndTrigger::OpponentWins() {
    if (OnOpponentWin.HandlerCount() > 0)
        OnOpponentWin.Raise(EndMark(m_OpponentEndPosition.Get(), "m_OpponentEndPosition"),
                            m_PlayerMoveTime);
    m_OpponentWins = true;
    Invoke("ConfettiOpponent", m_PlayerMoveTime);
}

void EndTrigger::InitiateBar() {
    GameSession* manager = GameSession::Instance.Get();
    engine::RectTransform* bar = manager ? manager->PowerBar() : nullptr;
    // A null session also gives a null bar, so this one test covers both and manager can be used
    // below.
    if (!bar) {
        engine::Log::Error("EndTrigger on '{}': no power bar to show; the throw cannot start",
                           GetGameObject().Name());
        return;
    }
    manager->ShowOnScreen(*bar);
    if (TimingBarController* timing = m_TimingBarController.Get()) timing->InitiateTiming();
}

void EndTrigger::ConfettiPlayer() {
    // The sound depends on the confetti object: with none assigned, neither plays.
    if (engine::GameObject* confetti = m_PlayerConfetti.Get()) {
        confetti->SetActive(true);
        PlaySound(GetWorld(), sounds::kConfetti);
    }
}

void EndTrigger::ConfettiOpponent() {
    if (engine::GameObject* confetti = m_OpponentConfetti.Get()) confetti->SetActive(true);
}

}  // namespace game
