#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

#include "ball/end_hoop.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "engine/log/log.h"
#include "engine/present/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "ui/menu_script.h"
#include "ui/win_stars.h"

namespace app {
namespace {

/// Seconds a tap holds the finger down.
constexpr double kTapSeconds = 0.08;
/// Seconds after the play tap before the finger goes down to lean.
constexpr double kLeanDelaySeconds = 0.8;
/// Seconds into the race at which the race screen is kept.
constexpr double kRaceShotSeconds = 4.0;

const char* StateName(int state) {
    switch (static_cast<game::GameState>(state)) {
        case game::GameState::PreStart:
            return "PreStart";
        case game::GameState::Started:
            return "Started";
        case game::GameState::Fail:
            return "Fail";
        case game::GameState::Win:
            return "Win";
        case game::GameState::Endgame:
            return "Endgame";
    }
    return "?";
}

/// A button the player can see and tap: shown and grown to full size.
bool Visible(const engine::RectTransform* rect) {
    return rect && rect->GetGameObject().ActiveInHierarchy() &&
           rect->GetTransform().LocalScale().x > 0.95f;
}

/// Where a finger taps a screen element: the centre of the button on it (a screen such as the
/// win panel holds its button), in pixels from the lower-left.
glm::vec2 ScreenCentre(const engine::RectTransform& screen) {
    const engine::RectTransform* target = &screen;
    if (const auto* button = screen.GetGameObject().GetComponentInChildren<engine::Button>())
        if (const auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>())
            target = rect;
    const auto* canvas = target->GetGameObject().GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return target->CanvasRect().Center() * scale;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, Mode mode, float power, ScreenCallback onScreen)
    : m_World(world),
      m_Mode(mode),
      m_Power(std::clamp(power, 0.0f, 1.0f)),
      m_OnScreen(std::move(onScreen)) {
    // Room for many levels' notes and taps: nothing the bot adds in a race allocates.
    m_Summary.reserve(16 * 1024);
    m_Script.Reserve(1024, 64);
}

void AutoplayBot::NoteLine(std::string_view line) {
    engine::Log::Info("autoplay: {}", line);
    if (!m_Summary.empty()) m_Summary += "; ";
    m_Summary += line;
}

bool AutoplayBot::StarsSettled() const {
    const auto* stars = Look(m_Stars);
    return !stars || stars->Revealed();
}

bool AutoplayBot::MenuSettled(const game::MenuScript& menu, double now) {
    // A player looks at the menu once it has come in whole; the play button pops up before
    // the vibration button has slid in. The wait is capped for a menu that never rests.
    if (m_MenuSeenAt < 0.0) m_MenuSeenAt = now;
    const engine::RectTransform* play = menu.m_PlayButton.Get();
    const auto* canvas =
        play ? play->GetGameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas || now - m_MenuSeenAt > kMenuSettleLimitSeconds) {
        m_MenuSeenAt = -1.0;
        return true;
    }
    const engine::TweenManager& tweens = m_World.GetTweens();
    bool moving = false;
    const std::function<void(const engine::GameObject&)> visit =
        [&](const engine::GameObject& object) {
            if (moving || !object.ActiveInHierarchy()) return;
            if (tweens.IsTweening(object.GetTransform())) moving = true;
            if (const auto* rect = object.GetComponent<engine::RectTransform>())
                if (tweens.IsTweening(*rect)) moving = true;
            for (const engine::Transform* child : object.GetTransform().Children())
                visit(child->GetGameObject());
        };
    visit(canvas->GetGameObject());
    if (moving) return false;
    m_MenuSeenAt = -1.0;
    return true;
}

bool AutoplayBot::TapNow(float last, float level, float aim) {
    // The tap is read before the bar steps again, so a tap now announces `level`. Tap when it
    // is the closest step to the aim: the aim lies between this level and the next one (the
    // bar keeps its pace) and nearer this one, or the aim was passed since the last frame.
    const float next = level + (level - last);
    const auto between = [aim](float a, float b) {
        return aim >= std::min(a, b) && aim <= std::max(a, b);
    };
    if (between(last, level)) return std::abs(level - aim) <= std::abs(last - aim);
    return between(level, next) && std::abs(level - aim) <= std::abs(next - aim);
}

const char* AutoplayBot::PhaseName() const {
    switch (m_Phase) {
        case Phase::WaitMenu:
            return "waiting for the start menu";
        case Phase::Racing:
            return "racing";
        case Phase::Power:
            return "waiting for the power bar";
        case Phase::Throwing:
            return "waiting for the throw to land";
        case Phase::Result:
            return "waiting for the win or fail screen";
        case Phase::Next:
        case Phase::NextMenu:
            return "waiting for the next scene's menu";
        case Phase::Done:
            return "done";
    }
    return "?";
}

AutoplayBot::Verdict AutoplayBot::Judge(double gameSeconds) const {
    const bool wantWin = m_Mode == Mode::Win;
    const char* asked = wantWin ? "win" : "lose";
    if (!Done())
        return {kExitOutOfTime,
                fmt::format("out of time: asked to {}, the bot was not done after {:.1f} s of "
                            "game time ({})",
                            asked, gameSeconds, PhaseName())};
    if (m_Several) {
        if (m_WrongOutcomes == 0)
            return {kExitAsAsked,
                    fmt::format("done: {} levels, each won or lost as asked", m_LevelsPlayed)};
        return {kExitOtherOutcome, fmt::format("wrong outcome: {} of {} levels went otherwise",
                                               m_WrongOutcomes, m_LevelsPlayed)};
    }
    if ((m_Outcome == Outcome::Won) == wantWin)
        return {kExitAsAsked, fmt::format("done: asked to {}, and it did", asked)};
    return {kExitOtherOutcome, fmt::format("wrong outcome: asked to {}, but the level was {}",
                                           asked, m_Outcome == Outcome::Won ? "won" : "lost")};
}

void AutoplayBot::Screen(std::string_view name) {
    if (m_OnScreen) m_OnScreen(name);
}

void AutoplayBot::Tap(double now, glm::vec2 screenPixels) {
    const glm::vec2 screen = m_World.ScreenSize();
    m_Script.Tap(now, 1, screenPixels / screen, kTapSeconds);
}

void AutoplayBot::Feed(double now, const engine::InputSnapshot& /*last*/,
                       engine::InputCollector& collector, glm::vec2 windowPoints) {
    game::GameManager* manager = game::GameManager::Running();
    if (manager) FollowScene(*manager);
    if (manager && m_Phase != Phase::Done) {
        NoteState(*manager);
        Play(now, *manager);
    }
    m_Script.Advance(now, collector, windowPoints);
}

void AutoplayBot::FollowScene(game::GameManager& manager) {
    // Every load makes a new manager, also a restart of the same scene.
    if (&manager == m_Manager.Get()) return;
    const std::string& scene = m_World.GetScene().Name();
    const bool first = m_SceneName.empty() || m_SceneName == "Startup";
    m_Manager = engine::Ref<game::GameManager>(&manager);
    m_SceneName = scene;
    m_LastState = -1;
    if (scene != "Startup") {
        Note("scene {} (level {}, coins {})", scene, manager.m_Level, manager.m_Coin);
        m_Phase = !first && m_Phase == Phase::Next ? Phase::NextMenu : Phase::WaitMenu;
    }
}

void AutoplayBot::NoteState(const game::GameManager& manager) {
    const int state = static_cast<int>(manager.m_GameState);
    if (state == m_LastState) return;
    if (m_LastState >= 0) Note("state {} -> {}", StateName(m_LastState), StateName(state));
    m_LastState = state;
}

void AutoplayBot::Play(double now, game::GameManager& manager) {
    game::MenuScript* menu = manager.Menu.Get();
    switch (m_Phase) {
        case Phase::WaitMenu:
            TapPlay(now, menu);
            break;
        case Phase::Racing:
            Race(now, manager.m_GameState);
            break;
        case Phase::Power:
            StopPowerBar(now);
            break;
        case Phase::Throwing:
            WatchThrow(manager);
            break;
        case Phase::Result:
            LeaveResult(now, manager, menu);
            break;
        case Phase::NextMenu:
            MeetNextMenu(now, menu);
            break;
        case Phase::Next:
        case Phase::Done:
            break;
    }
}

void AutoplayBot::TapPlay(double now, game::MenuScript* menu) {
    if (menu && Visible(menu->m_PlayButton.Get()) && MenuSettled(*menu, now)) {
        Screen("menu");
        Tap(now, ScreenCentre(*menu->m_PlayButton));
        m_Phase = Phase::Racing;
        m_RaceStart = now;
        m_Leaning = false;
        m_RaceShot = false;
    }
}

void AutoplayBot::Race(double now, game::GameState gs) {
    if (gs == game::GameState::Started && m_Mode == Mode::Win && !m_Leaning &&
        now > m_RaceStart + kLeanDelaySeconds) {
        // Hold a finger and slide it right a little: the runner leans forward and each
        // bounce then carries it down the track. The finger stays down for the race. It
        // goes down once the play button has shrunk away, and above where it was, so
        // its lift cannot click it again.
        const glm::vec2 from(0.5f, 0.62f);
        m_Script.Down(now, 0, from);
        for (int i = 1; i <= 5; ++i)
            m_Script.Move(now + 0.04 * i, 0,
                          from + glm::vec2(kLeanSlide * static_cast<float>(i) / 5.0f, 0.0f));
        m_Leaning = true;
        Note("leaning forward");
    }
    if (gs == game::GameState::Started && !m_RaceShot && now > m_RaceStart + kRaceShotSeconds) {
        m_RaceShot = true;
        Screen("race");
    }
    if (gs == game::GameState::Endgame || gs == game::GameState::Fail) {
        if (m_Leaning) m_Script.Up(now, 0);
        m_Leaning = false;
        m_LastBar = -1.0f;
        m_Phase = gs == game::GameState::Endgame ? Phase::Power : Phase::Result;
    }
}

void AutoplayBot::StopPowerBar(double now) {
    auto* bar = Look(m_Bar);
    if (!bar || !bar->IsActiveAndEnabled()) return;
    const float level = bar->m_NormalizedBarLevel;
    if (m_LastBar >= 0.0f && level != m_LastBar && TapNow(m_LastBar, level, m_Power)) {
        Screen("power");
        Tap(now, m_World.ScreenSize() * glm::vec2(0.5f, 0.5f));
        Note("tapped the power bar at {:.3f} (aiming at {:.3f})", level, m_Power);
        m_Phase = Phase::Throwing;
    }
    m_LastBar = level;
}

void AutoplayBot::WatchThrow(const game::GameManager& manager) {
    if (m_Announced < 0.0f) {
        // The accepted tap stops the sweep, so the bar keeps showing what it announced.
        auto* bar = Look(m_Bar);
        if (bar && bar->m_Touched) {
            m_Announced = bar->m_NormalizedBarLevel;
            Note("the power bar announced {:.3f}", m_Announced);
        }
    }
    if (manager.m_GameState == game::GameState::Win) {
        if (auto* ball = m_World.GetScene().FindFirst<game::ThrownBallController>()) {
            int index = -1;
            for (std::size_t i = 0; i < ball->m_EndHoops.size(); ++i)
                if (ball->m_EndHoops[i] == ball->m_TargetHoop) index = static_cast<int>(i);
            Note("the throw of power {:.2f} went into bonus hoop {} of 9", ball->m_Power,
                 index + 1);
        }
        m_Phase = Phase::Result;
    }
}

void AutoplayBot::LeaveResult(double now, const game::GameManager& manager,
                              game::MenuScript* menu) {
    if (menu && Visible(menu->m_NextGameButton.Get()) && StarsSettled() &&
        MenuSettled(*menu, now)) {
        const engine::Text* earned = menu->m_EarnedCoin.Get();
        Note("won: the win screen shows {} coins earned",
             earned ? std::string_view(earned->GetText()) : std::string_view("?"));
        m_Outcome = Outcome::Won;
        Screen("win");
        Tap(now, ScreenCentre(*menu->m_NextGameButton));
        m_Phase = Phase::Next;
    } else if (menu && Visible(menu->m_RestartButton.Get())) {
        Note("lost level {}", manager.m_Level);
        m_Outcome = Outcome::Lost;
        Screen("fail");
        Tap(now, ScreenCentre(*menu->m_RestartButton));
        m_Phase = Phase::Next;
    }
}

void AutoplayBot::MeetNextMenu(double now, game::MenuScript* menu) {
    // The level that follows (or the same one, restarted) is up: the bot's work is done.
    if (!menu || !Visible(menu->m_PlayButton.Get()) || !MenuSettled(*menu, now)) return;
    Screen("next");
    ++m_LevelsPlayed;
    if ((m_Outcome == Outcome::Won) != (m_Mode == Mode::Win)) ++m_WrongOutcomes;
    if (--m_LevelsLeft <= 0) {
        m_Phase = Phase::Done;
        return;
    }
    // On to this menu's level, asking for the other outcome.
    m_Several = true;
    std::cout << "autoplay: level " << m_LevelsPlayed << ": " << m_Summary << "\n";
    m_Summary.clear();
    m_Mode = m_Mode == Mode::Win ? Mode::Lose : Mode::Win;
    m_Outcome = Outcome::None;
    m_Leaning = false;
    m_RaceShot = false;
    m_LastBar = -1.0f;
    m_Announced = -1.0f;
    m_Phase = Phase::WaitMenu;
}

}  // namespace app
