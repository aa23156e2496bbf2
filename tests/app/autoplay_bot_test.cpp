// The bot playing Level1 in-process, on the level tests' harness: what is on screen when it
// keeps a picture, and how it judges a run that did not go the way it was asked to.
#include "app/autoplay_bot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/rotate_controller.h"
#include "levels/level_run.h"
#include "runners/player_controller.h"
#include "ui/menu_script.h"

namespace {

using app::AutoplayBot;
using levels_test::LevelRun;

// The play button pops up in 0.3 s while the vibration button slides in from off screen for
// 0.45 s: a picture kept when the play button is up caught the other half way.
TEST(AutoplayBot, KeepsThePictureOfAMenuOnceItHasComeInWhole) {
    LevelRun run;
    std::vector<std::string> screens;
    AutoplayBot bot(run.World(), AutoplayBot::Mode::Lose, 0.75f, [&](std::string_view screen) {
        screens.emplace_back(screen);
        if (screen != "menu" && screen != "next") return;
        const game::MenuScript* menu = run.Menu();
        ASSERT_NE(menu, nullptr);
        const engine::RectTransform* vibrate = menu->m_VibrateButton.Get();
        ASSERT_NE(vibrate, nullptr);
        EXPECT_NEAR(vibrate->WorldPosition().x, 0.0f, 0.5f) << screen;
        EXPECT_FLOAT_EQ(menu->m_PlayButton->GetTransform().LocalScale().x, 1.0f) << screen;
    });
    run.Input().AddFeeder(&bot);
    ASSERT_TRUE(run.Start("Level1", {}));
    ASSERT_TRUE(run.RunUntil([&] { return bot.Done(); }, AutoplayBot::kDefaultSeconds));
    EXPECT_EQ(screens, (std::vector<std::string>{"menu", "race", "fail", "next"}));
}

// A runner that cannot lean never wins, however well the bot slides.
TEST(AutoplayBot, ALevelLostWhenAskedToWinIsTheOtherOutcome) {
    LevelRun run;
    AutoplayBot bot(run.World(), AutoplayBot::Mode::Win, 0.75f, {});
    run.Input().AddFeeder(&bot);
    ASSERT_TRUE(run.Start("Level1", {}));
    auto* lean = run.Player()->GetGameObject().GetComponent<game::RotateController>();
    ASSERT_NE(lean, nullptr);
    lean->SetEnabled(false);

    EXPECT_EQ(bot.Judge(1.0).exitCode, AutoplayBot::kExitOutOfTime);
    ASSERT_TRUE(run.RunUntil([&] { return bot.Done(); }, AutoplayBot::kDefaultSeconds));
    EXPECT_EQ(bot.GetOutcome(), AutoplayBot::Outcome::Lost);
    const AutoplayBot::Verdict verdict = bot.Judge(run.World().GetClock().Time());
    EXPECT_EQ(verdict.exitCode, AutoplayBot::kExitOtherOutcome);
    EXPECT_EQ(verdict.line, "wrong outcome: asked to win, but the level was lost");
}

}  // namespace
