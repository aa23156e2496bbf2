// Who leads the race is in view all the way: both runners ride the progression bar, and each
// change of lead is called out once, never while the two hop level with each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/end_trigger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "ui/overtake_popup.h"
#include "ui/race_markers.h"

namespace levels_test {
namespace {

using game::GameState;

struct Call {
    std::string text;
    float ahead;  ///< units the player led by when it came up
};

TEST(RaceLead, BothRunnersRideTheBarAndEachChangeOfLeadIsCalledOnce) {
    // A late, bold lean on a close level: the opponent leads first, then the player passes it.
    LevelRun run;
    ASSERT_TRUE(run.Start("Level7", PlayAndLean(kGoodLean, 4.0)));
    engine::Scene& scene = run.World().GetScene();
    const float finishZ = scene.FindFirst<game::EndTrigger>()->GetTransform().Position().z;
    const auto* popup = scene.FindFirst<game::OvertakePopup>();
    ASSERT_NE(popup, nullptr);
    const engine::Text* call = popup->m_Popup.Get();
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0));
    const auto* markers = scene.FindFirst<game::RaceMarkers>();
    ASSERT_NE(markers, nullptr);
    const float playerFrom = run.PlayerPosition().z, opponentFrom = run.OpponentPosition().z;

    std::vector<Call> calls;
    bool shown = false;
    int checked = 0;
    run.RunUntil(
        [&] {
            const float ahead = run.PlayerPosition().z - run.OpponentPosition().z;
            const bool now = call->GetGameObject().ActiveInHierarchy();
            if (now && !shown) calls.push_back({call->GetText(), ahead});
            shown = now;
            if (run.Manager()->m_GameState == GameState::Started && ++checked % 60 == 0) {
                const auto share = [&](float z, float from) {
                    return markers->m_Start + markers->m_Length * (z - from) / (finishZ - from);
                };
                EXPECT_NEAR(markers->m_Player->m_AnchoredPosition.x,
                            share(run.PlayerPosition().z, playerFrom), 2.0f);
                EXPECT_NEAR(markers->m_Opponent->m_AnchoredPosition.x,
                            share(run.OpponentPosition().z, opponentFrom), 2.0f);
            }
            return run.Manager()->m_GameState != GameState::Started;
        },
        90.0);
    ASSERT_EQ(run.Manager()->m_GameState, GameState::Endgame);
    EXPECT_GT(checked, 600);

    ASSERT_FALSE(calls.empty()) << "the player passed the opponent unannounced";
    EXPECT_EQ(calls.back().text, popup->m_AheadText);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const bool ahead = calls[i].text == popup->m_AheadText;
        EXPECT_TRUE(ahead || calls[i].text == popup->m_BehindText) << calls[i].text;
        // Called only once the lead is clear, and never twice the same way in a row.
        EXPECT_GT(ahead ? calls[i].ahead : -calls[i].ahead, popup->m_Margin);
        if (i > 0) {
            EXPECT_NE(calls[i].text, calls[i - 1].text);
        }
    }
}

}  // namespace
}  // namespace levels_test
