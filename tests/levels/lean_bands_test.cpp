// How far the runner leans decides the race on every shipped level: too little loses, the
// comfortable middle of the slide wins, and even a slide across half the screen leaves a runner
// that still hops to the finish line. The fail panel's tip and the race's hint say which it was.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ball/end_trigger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "input/slide_controller.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "runners/lean_stumble.h"
#include "runners/player_controller.h"
#include "ui/lean_coach.h"

namespace levels_test {
namespace {

using game::GameState;

enum class Expect { Loses, Wins, Finishes };

struct BandCase {
    std::string level;
    float lean;  ///< degrees
    Expect expect;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.level << " at " << c.lean << " degrees";
}

/// The slide, in screen widths, that leans the runner `degrees` on `level`'s multiplier.
float SlideFor(const std::string& level, float degrees) {
    LevelRun probe;
    EXPECT_TRUE(probe.Start(level, engine::ScriptedInput{}));
    const auto* slide = probe.World().GetScene().FindFirst<game::SlideController>();
    EXPECT_NE(slide, nullptr);
    return slide ? degrees / slide->m_TouchMultiplier : 0.0f;
}

class LeanBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(LeanBandTest, TheLeanDecidesHowTheRaceEnds) {
    const BandCase& c = GetParam();
    const float slide = c.expect == Expect::Finishes ? 0.5f : SlideFor(c.level, c.lean);
    LevelRun run;
    ASSERT_TRUE(run.Start(c.level, PlayAndLean(slide)));
    const float finishZ =
        run.World().GetScene().FindFirst<game::EndTrigger>()->GetTransform().Position().z;
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0));
    run.RunUntil([&] { return run.Manager()->m_GameState != GameState::Started; }, 110.0);
    const GameState end = run.Manager()->m_GameState;
    switch (c.expect) {
        case Expect::Loses:
            EXPECT_EQ(end, GameState::Fail);
            break;
        case Expect::Wins:
            EXPECT_EQ(end, GameState::Endgame);
            break;
        case Expect::Finishes:
            EXPECT_TRUE(end == GameState::Fail || end == GameState::Endgame)
                << "the runner never reached the line; it stands at z = " << run.PlayerPosition().z
                << " of " << finishZ;
            break;
    }
}

std::string Name(const ::testing::TestParamInfo<BandCase>& info) {
    const BandCase& c = info.param;
    if (c.expect == Expect::Finishes) return c.level + "_HalfWidthSlideFinishes";
    return c.level + "_" + std::to_string(static_cast<int>(c.lean)) + "Degrees" +
           (c.expect == Expect::Wins ? "Wins" : "Loses");
}

std::vector<BandCase> Bands() {
    std::vector<BandCase> cases;
    for (int n = 1; n <= 10; ++n) {
        const std::string level = "Level" + std::to_string(n);
        // On the steered level any slide moves the runner clear of the gates.
        const Expect slight = n == 10 ? Expect::Wins : Expect::Loses;
        cases.push_back({level, 0.0f, Expect::Loses});
        cases.push_back({level, 10.0f, slight});
        // The curve: a gentle lean wins the first level, a middling one each of the first
        // three, and the last bounced levels ask for more than that.
        if (n == 1) cases.push_back({level, 20.0f, Expect::Wins});
        if (n <= 3 || n == 10) cases.push_back({level, 30.0f, Expect::Wins});
        if (n >= 7 && n <= 9) cases.push_back({level, 30.0f, Expect::Loses});
        cases.push_back({level, 45.0f, Expect::Wins});
        cases.push_back({level, 0.0f, Expect::Finishes});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeanBandTest, ::testing::ValuesIn(Bands()), Name);

TEST(LeanMultiplier, HalfTheScreenLeansLessThanFlatAndAThumbSlideCoversTheUsefulLeans) {
    LevelRun probe;
    ASSERT_TRUE(probe.Start("Level1", engine::ScriptedInput{}));
    const auto* slide = probe.World().GetScene().FindFirst<game::SlideController>();
    const auto* coach = probe.World().GetScene().FindFirst<game::LeanCoach>();
    ASSERT_NE(slide, nullptr);
    ASSERT_NE(coach, nullptr);
    EXPECT_LT(0.5f * slide->m_TouchMultiplier, 90.0f);
    // From the least lean that wins to the last before the hint, within a third of the width.
    EXPECT_LE((coach->m_TooFarAngle - coach->m_TooLittleAngle) / slide->m_TouchMultiplier,
              1.0f / 3.0f);
}

/// The fail panel's tip and whether the hint came up, after a race leaned by `slide`.
struct Coached {
    GameState end = GameState::PreStart;
    bool hintSeen = false;
    std::string tip;
};

Coached RaceLeaning(float slide) {
    Coached out;
    LevelRun run;
    EXPECT_TRUE(run.Start("Level1", PlayAndLean(slide)));
    const engine::GameObject* hint = run.World().GetScene().FindObject("Canvas/LeanHint/Bubble");
    EXPECT_NE(hint, nullptr);
    if (!hint) return out;
    run.RunUntil(
        [&] {
            out.hintSeen = out.hintSeen || hint->ActiveInHierarchy();
            const GameState s = run.Manager()->m_GameState;
            return s == GameState::Fail || s == GameState::Endgame;
        },
        110.0);
    run.Seconds(2.0);
    out.end = run.Manager()->m_GameState;
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "the hint outlived the race";
    if (const engine::GameObject* tip = run.World().GetScene().FindObject("Canvas/FailPanel/Tip"))
        out.tip = tip->GetComponent<engine::Text>()->GetText();
    return out;
}

TEST(LeanCoach, TheHintShowsOnlyPastTheUsefulLeanAndTheTipNamesWhatLostTheRace) {
    const Coached upright = RaceLeaning(0.0f);
    EXPECT_EQ(upright.end, GameState::Fail);
    EXPECT_FALSE(upright.hintSeen);
    EXPECT_EQ(upright.tip, "Lean further to hop further!");

    const Coached good = RaceLeaning(kGoodLean);
    EXPECT_EQ(good.end, GameState::Endgame);
    EXPECT_FALSE(good.hintSeen);
}

TEST(LeanStumble, ARunnerLeanedPastFlatSeesTheHintThenStumblesBackToASoundLeanAndFinishes) {
    // Two half-width slides, one after the other: 100 degrees, the runner past lying flat.
    engine::ScriptedInput script = PlayAndLean(0.5f);
    script.Drag(2.5, 0, kSlideStart, kSlideStart + glm::vec2(0.5f, 0.0f), 0.3);
    LevelRun run;
    ASSERT_TRUE(run.Start("Level3", std::move(script)));
    const engine::GameObject* hint = run.World().GetScene().FindObject("Canvas/LeanHint/Bubble");
    ASSERT_NE(hint, nullptr);
    const auto* stumble = run.Player()->GetGameObject().GetComponent<game::LeanStumble>();
    ASSERT_NE(stumble, nullptr);
    bool overSeen = false, hintSeen = false;
    double overAt = -1.0, straightAt = -1.0;
    const engine::Clock& clock = run.World().GetClock();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const float lean = game::LeanCoach::ForwardLean(run.Player()->GetTransform());
            if (lean > 90.0f && !overSeen) {
                overSeen = true;
                overAt = clock.Time();
            }
            hintSeen = hintSeen || hint->ActiveInHierarchy();
            if (overSeen && straightAt < 0.0 && std::abs(lean - stumble->m_RecoverAngle) < 1.0f)
                straightAt = clock.Time();
            return straightAt >= 0.0;
        },
        10.0));
    EXPECT_TRUE(hintSeen) << "the hint never asked to slide back";
    // A short stumble, not seconds of lying on the track.
    EXPECT_LT(straightAt - overAt, 1.0);
    EXPECT_EQ(stumble->Stumbles(), 1);
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState != GameState::Started; }, 110.0))
        << "the runner never reached the line; it stands at z = " << run.PlayerPosition().z;
    EXPECT_EQ(stumble->Stumbles(), 1) << "a sound lean stumbles no more";
}

TEST(LeanStumble, ARunnerThatNeverLeansIsLeftToItsOwnPace) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level8", PlayAndLean(0.0f)));
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Fail; }, 120.0));
    EXPECT_EQ(run.Player()->GetGameObject().GetComponent<game::LeanStumble>()->Stumbles(), 0)
        << "held up at the hurdles while upright, it was straightened into a lean it never made";
}

}  // namespace
}  // namespace levels_test
