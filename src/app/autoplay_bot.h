#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "ball/timing_bar_controller.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "ui/win_stars.h"

namespace engine {
class World;
}
namespace game {
class GameManager;
class MenuScript;
}  // namespace game

namespace app {

/// Plays the game through the real input path: it reads what is on screen (which buttons are
/// up, the game state, the power bar) and answers with touches, as a player's finger would. It
/// never calls game code. `win` taps play, leans the runner well by sliding and stops the power
/// bar near the chosen power; `lose` taps play and never leans.
class AutoplayBot : public engine::InputFeeder {
public:
    enum class Mode { Win, Lose };
    /// Called with a screen's name ("menu", "race", "power", "win", "fail", "next") the first
    /// time the bot sees it in a level, before it touches anything on it.
    using ScreenCallback = std::function<void(std::string_view screen)>;

    AutoplayBot(engine::World& world, Mode mode, float power, ScreenCallback onScreen);

    void Feed(double now, const engine::InputSnapshot& last, engine::InputCollector& collector,
              glm::vec2 windowPoints) override;

    /// The bot has finished its level (or its run of levels) and seen the scene that follows.
    bool Done() const { return m_Phase == Phase::Done; }
    /// Plays `count` levels one after another instead of one, alternating the asked outcome
    /// from the mode given (win, lose, win, ...), through the campaign as a player meets it.
    /// Each level's line goes to the console as it ends, so a long run holds no history.
    void SetLevels(int count) { m_LevelsLeft = std::max(1, count); }
    /// Levels played to their end screen so far, and how many of them went otherwise.
    int LevelsPlayed() const { return m_LevelsPlayed; }
    /// One line of what happened, for the console.
    const std::string& Summary() const { return m_Summary; }

    /// How the level ended; None until its win or fail screen showed.
    enum class Outcome { None, Won, Lost };
    Outcome GetOutcome() const { return m_Outcome; }
    /// The power the bar announced for the throw; negative before the accepted tap.
    float AnnouncedPower() const { return m_Announced; }

    /// Exit codes of a bot run: the asked-for outcome, the other one, or not done in time.
    static constexpr int kExitAsAsked = 0;
    static constexpr int kExitOtherOutcome = 1;
    static constexpr int kExitOutOfTime = 3;
    /// Game time a bot run gets when no --seconds or --frames is given: twice the slowest
    /// shipped level in either mode (a lost Level5, the upright runner trailing in, 75 s).
    static constexpr double kDefaultSeconds = 150.0;
    struct Verdict {
        int exitCode = kExitAsAsked;
        std::string line;  ///< for the console's last line
    };
    /// Judges the run once the loop has stopped after `gameSeconds` of game time.
    Verdict Judge(double gameSeconds) const;

    /// Slide, in screen widths, that leans the runner forward: a full-width slide turns it
    /// 100 degrees, so 0.45 is a lean of 45 degrees, bold enough for the last levels and still
    /// short of where the hops catch on a hurdle run.
    static constexpr float kLeanSlide = 0.45f;

private:
    enum class Phase { WaitMenu, Racing, Power, Throwing, Result, Next, NextMenu, Done };

    /// Takes up the manager of a newly loaded scene, and the phase it starts in.
    void FollowScene(game::GameManager& manager);
    /// Notes each change of the game state.
    void NoteState(const game::GameManager& manager);
    /// What the bot does this frame, in its phase.
    void Play(double now, game::GameManager& manager);
    // One per phase.
    void TapPlay(double now, game::MenuScript* menu);
    void Race(double now, game::GameState state);
    void StopPowerBar(double now);
    void WatchThrow(const game::GameManager& manager);
    void LeaveResult(double now, const game::GameManager& manager, game::MenuScript* menu);
    void MeetNextMenu(double now, game::MenuScript* menu);

    void Tap(double now, glm::vec2 screenPixels);
    void Screen(std::string_view name);
    /// Logs a line and adds it to the summary, formatted in place: the bot's notes in a race
    /// allocate nothing.
    template <typename... Args>
    void Note(fmt::format_string<Args...> format, Args&&... args) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
        NoteLine(std::string_view(line.data(), line.size()));
    }
    void NoteLine(std::string_view line);
    /// The first live T of the scene, walked for again only when the scene's objects have
    /// changed since the last look (which is all a look depends on).
    template <typename T>
    struct Lookup {
        engine::Ref<T> found;
        std::uint64_t version = 0;
    };
    template <typename T>
    T* Look(Lookup<T>& lookup) const {
        const engine::Scene& scene = m_World.GetScene();
        if (lookup.version != scene.HierarchyVersion() || lookup.version == 0) {
            lookup.found = engine::Ref<T>(scene.FindFirst<T>());
            lookup.version = scene.HierarchyVersion();
        }
        return lookup.found.Get();
    }
    /// The bar's level `level`, the one seen a frame before and the aim: whether a tap now,
    /// which the bar reads before its next step, announces the level closest to the aim.
    static bool TapNow(float last, float level, float aim);
    /// The win screen's stars have all come in (or the level shows none).
    bool StarsSettled() const;
    /// No element of the menu's canvas is still animating in.
    bool MenuSettled(const game::MenuScript& menu, double now);
    static constexpr double kMenuSettleLimitSeconds = 3.0;
    const char* PhaseName() const;

    engine::World& m_World;
    Mode m_Mode;
    float m_Power;
    ScreenCallback m_OnScreen;
    engine::ScriptedInput m_Script;
    Phase m_Phase = Phase::WaitMenu;
    std::string m_SceneName;
    /// The manager of the scene the bot plays; reads empty once that scene is gone, so a reload
    /// of the same scene is seen too.
    engine::Ref<game::GameManager> m_Manager;
    int m_LastState = -1;
    double m_RaceStart = 0.0;
    bool m_Leaning = false;
    bool m_RaceShot = false;
    float m_LastBar = -1.0f;
    float m_Announced = -1.0f;
    double m_MenuSeenAt = -1.0;
    Outcome m_Outcome = Outcome::None;
    std::string m_Summary;
    mutable Lookup<game::TimingBarController> m_Bar;
    mutable Lookup<game::WinStars> m_Stars;
    int m_LevelsLeft = 1;
    int m_LevelsPlayed = 0;
    int m_WrongOutcomes = 0;
    bool m_Several = false;
};

}  // namespace app
