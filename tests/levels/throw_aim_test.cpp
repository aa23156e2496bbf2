// The final throw says what it is worth before and after: the bonus hoops carry their values
// while the bar sweeps, the one the bar points at stands out, the win screen says why it gave
// its stars, and the start screen keeps the level's best.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "ui/best_stars.h"
#include "ui/bonus_hoop_labels.h"
#include "ui/menu_script.h"
#include "ui/win_stars.h"

namespace levels_test {
namespace {

using game::GameState;

constexpr glm::vec2 kAnywhere{0.5f, 0.6f};

const engine::Text* LabelOf(LevelRun& run, std::size_t hoop) {
    // The template is the first label; its copies follow it under the same parent.
    const engine::GameObject* holder = run.World().GetScene().FindObject("Canvas/HoopLabels");
    EXPECT_NE(holder, nullptr);
    const auto& children = holder->GetTransform().Children();
    EXPECT_GT(children.size(), hoop);
    return children[hoop]->GetGameObject().GetComponent<engine::Text>();
}

TEST(ThrowAim, TheHoopsShowWhatTheyPayAndTheWinScreenSaysWhyItsStars) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level1", PlayAndLean(kGoodLean)));
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Endgame; }, 60.0));
    game::TimingBarController* bar = run.PowerBar();
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.72f; }, 8.0));

    // What each hoop says is the most a throw into it pays.
    for (std::size_t i = 0; i < game::BonusHoopLabels::kHoops; ++i) {
        SCOPED_TRACE(i);
        int best = 0;
        for (int k = 0; k <= 60; ++k) {
            const float power = static_cast<float>(k) / 60.0f;
            if (game::ThrownBallController::HoopForPower(power) == i)
                best = std::max(best,
                                static_cast<int>(game::ThrownBallController::CoinsForPower(power)));
        }
        EXPECT_EQ(LabelOf(run, i)->GetText(), "+" + std::to_string(best));
    }
    // The hoop the bar points at is in view and drawn in full; the others are dimmed.
    const std::size_t target = game::ThrownBallController::HoopForPower(bar->m_NormalizedBarLevel);
    const engine::Text* aimed = LabelOf(run, target);
    ASSERT_TRUE(aimed->GetGameObject().ActiveSelf());
    EXPECT_EQ(aimed->m_Color.a, 1.0f);
    EXPECT_LT(LabelOf(run, 0)->m_Color.a, 1.0f);

    run.Taps().TapNextFrame(kAnywhere);
    ASSERT_TRUE(run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Win; }, 6.0));
    EXPECT_FALSE(aimed->GetGameObject().ActiveSelf()) << "the labels outlived the throw";
    run.Seconds(1.5);
    const auto* stars = run.World().GetScene().FindFirst<game::WinStars>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Earned(), 2);
    EXPECT_EQ(stars->m_Reason->GetText(), game::WinStars::ReasonFor(2));
}

TEST(ThrowAim, TheStartScreenShowsTheLevelsBestStarsOnceItHasBeenWon) {
    for (const int best : {0, 2}) {
        SCOPED_TRACE(best);
        LevelRun run;
        if (best > 0)
            std::ofstream(run.DataFolder() / "settings.json")
                << R"({"stars": {"1": )" << best << "}}";
        ASSERT_TRUE(run.Start("Level1", engine::ScriptedInput{}));
        run.Seconds(1.0);
        const auto* row = run.World().GetScene().FindFirst<game::BestStars>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Shown(), best);
        EXPECT_EQ(row->m_Row->ActiveSelf(), best > 0);
        for (std::size_t i = 0; i < row->m_Stars.size(); ++i)
            EXPECT_EQ(row->m_Stars[i]->m_Color.r,
                      (static_cast<int>(i) < best ? row->m_EarnedColor : row->m_UnearnedColor).r);
    }
}

}  // namespace
}  // namespace levels_test
