#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/end_trigger.h"
#include "ball/timing_bar_controller.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "input/hold_controller.h"
#include "level/game_fixture.h"

namespace finish_test {

/// A code-built Level1 (see GameFixture) at its start menu, with the input stage in the world and
/// builders for the end of the race: the finish line with its marks, end field and confetti, the
/// power bar's timing component and the hold detector that feeds it. Every outcome event is
/// written to `events` as "PlayerWin 2,0,60 1" (end mark, move time).
class FinishFixture : public core_test::GameFixture {
protected:
    static constexpr float kFinishZ = 50.0f;
    static constexpr float kPlayerMoveTime = 1.0f;
    /// Longer than the fail shake (0.5 s) that the manager gives the same rig, as a level's
    /// must be: a shorter glide would end first and the shake would put the rig back.
    static constexpr float kCameraMoveTime = 0.8f;
    static constexpr glm::vec3 kPlayerEnd{2.0f, 0.0f, 60.0f};
    static constexpr glm::vec3 kOpponentEnd{-2.0f, 0.0f, 62.0f};
    static constexpr glm::vec3 kCameraWin{0.0f, 8.0f, 52.0f};
    static constexpr glm::vec3 kCameraWinAngles{30.0f, 20.0f, 0.0f};
    static constexpr glm::vec3 kCameraLose{1.0f, 5.0f, 45.0f};
    static constexpr glm::vec3 kCameraLoseAngles{15.0f, 180.0f, 0.0f};
    static constexpr glm::vec3 kEndFieldStart{-20.0f, 0.0f, 70.0f};
    static constexpr float kEndFieldX = 0.0f;
    static constexpr float kMaskHeight = 400.0f;

    FinishFixture() {
        world.AddSystem(&input);
        world.SetService(&input);
        Listen(game::EndTrigger::OnPlayerWin, "PlayerWin");
        Listen(game::EndTrigger::OnPlayerLose, "PlayerLose");
        Listen(game::EndTrigger::OnOpponentWin, "OpponentWin");
    }
    ~FinishFixture() override {
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        world.RemoveSystem(&input);
        world.SetService<engine::InputSystem>(nullptr);
        game::EndTrigger::OnPlayerWin.Remove(this);
        game::EndTrigger::OnPlayerLose.Remove(this);
        game::EndTrigger::OnOpponentWin.Remove(this);
        game::GameManager::Instance.Reset();
    }

    /// The parts of the finish that tests look at.
    struct Finish {
        game::EndTrigger* trigger = nullptr;
        engine::GameObject* endField = nullptr;
        engine::GameObject* playerConfetti = nullptr;
        engine::GameObject* opponentConfetti = nullptr;
    };

    /// Loads Level1 to its start menu and lays out the finish line at z = 50 with its marks.
    Finish LevelWithFinish() {
        ReachStartMenu();
        Finish f;
        engine::GameObject& line = Make("Finish");
        line.GetTransform().SetPosition({0.0f, 0.0f, kFinishZ});
        auto mark = [&](const char* name, glm::vec3 at, glm::vec3 angles = glm::vec3(0.0f)) {
            engine::GameObject& o = Make(name, &line);
            o.GetTransform().SetPosition(at);
            o.GetTransform().SetEulerAngles(angles);
            return &o.GetTransform();
        };
        f.trigger = &Add<game::EndTrigger>(line);
        f.trigger->m_PlayerEndPosition = mark("PlayerEnd", kPlayerEnd);
        f.trigger->m_OpponentEndPosition = mark("OpponentEnd", kOpponentEnd);
        f.trigger->m_FinalCameraWinPosRot = mark("CameraWin", kCameraWin, kCameraWinAngles);
        f.trigger->m_FinalCameraLosePosRot = mark("CameraLose", kCameraLose, kCameraLoseAngles);
        f.trigger->m_EndFieldPos = mark("EndFieldPos", {kEndFieldX, 3.0f, 90.0f});
        f.endField = &Make("EndField");
        f.endField->GetTransform().SetPosition(kEndFieldStart);
        f.trigger->m_EndField = f.endField;
        f.playerConfetti = &Make("PlayerConfetti");
        f.playerConfetti->SetActive(false);
        f.trigger->m_PlayerConfetti = f.playerConfetti;
        f.opponentConfetti = &Make("OpponentConfetti");
        f.opponentConfetti->SetActive(false);
        f.trigger->m_OpponentConfetti = f.opponentConfetti;
        f.trigger->m_PlayerMoveTime = kPlayerMoveTime;
        f.trigger->m_CameraMoveTime = kCameraMoveTime;
        return f;
    }

    /// Puts a timing component (and a mask child of height 400) on the menu's power bar, which
    /// stays inactive until shown.
    game::TimingBarController& PowerBarTiming(float fillTime = 1.0f) {
        engine::GameObject& bar = PowerBar().GetGameObject();
        engine::GameObject& maskObject = Make("Mask", &bar);
        auto& mask = Add<engine::RectTransform>(maskObject);
        mask.m_SizeDelta = {80.0f, kMaskHeight};
        mask.GetGameObject().SetActive(false);
        auto& timing = Add<game::TimingBarController>(bar);
        timing.m_BarMask = &mask;
        timing.m_BarFillTime = fillTime;
        return timing;
    }
    engine::RectTransform& PowerBar() { return *Menu().m_PowerBar; }

    game::HoldController& Hold() {
        auto& hold = Add<game::HoldController>(Make("Hold"));
        hold.m_DebugWithMouse = false;
        return hold;
    }

    /// Taps with one finger at the start of the `frame`th frame from now (1: the next frame).
    void TapInFrame(int frame, float dt = kFrame) {
        const double now = world.GetClock().UnscaledTime();
        engine::ScriptedInput script;
        script.Tap(now + (frame - 0.5) * dt, 0, {0.5f, 0.2f}, 0.0);
        ASSERT_EQ(script.FindConflict(), "");
        input.SetScript(std::move(script));
    }

    engine::GameObject& PlayerObject() { return Manager().Player->GetGameObject(); }
    engine::GameObject& OpponentObject() { return Manager().OpponentMovement->GetGameObject(); }
    engine::Transform& CameraRig() { return Manager().Cam->GetTransform(); }

    std::vector<std::string> events;
    engine::InputSystem input;

private:
    void Listen(engine::Event<glm::vec3, float>& event, std::string name) {
        event.Add(this, [this, name](glm::vec3 at, float seconds) {
            events.push_back(
                fmt::format("{} {:g},{:g},{:g} {:g}", name, at.x, at.y, at.z, seconds));
        });
    }
};

}  // namespace finish_test
