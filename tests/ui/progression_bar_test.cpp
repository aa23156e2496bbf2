#include "ui/progression_bar.h"

#include "ball/end_trigger.h"
#include "level/game_fixture.h"

namespace {

using core_test::GameFixture;
using game::GameState;

/// Level1 at its start menu with a finish line at z 100, the bar's fill element and labels, and
/// the player standing at z 10 when play begins.
class ProgressionBarTest : public GameFixture {
protected:
    static constexpr float kStartZ = 10.0f;
    static constexpr float kFinishZ = 100.0f;

    /// Everything but the play button.
    void Build(int savedLevel = 1, const std::string& scene = "Level1") {
        WriteSave(savedLevel, 0, true);
        ReachStartMenu(scene);
        engine::GameObject& finish = Make("Finish");
        finish.GetTransform().SetPosition({0.0f, 0.0f, kFinishZ});
        // This test drives the player past the line; the finish itself stays out of it.
        Add<game::EndTrigger>(finish).m_LevelEnded = true;

        engine::GameObject& element = Menu().m_ProgressionBar->GetGameObject();
        bar = element.GetComponent<game::ProgressionBar>();
        auto part = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& o = Make(name, &element);
            Add<engine::RectTransform>(o);
            return o;
        };
        fill = &part("Fill").GetTransform();
        fill->SetLocalScale({0.3f, 1.0f, 1.0f});  // as laid out
        bar->m_FullBar = fill->GetGameObject().GetComponent<engine::RectTransform>();
        bar->m_CurrentLevel = &Add<engine::Text>(part("Current"));
        bar->m_TargetLevel = &Add<engine::Text>(part("Target"));
        PlaceZ(kStartZ);
    }
    void Begin(int savedLevel = 1, const std::string& scene = "Level1") {
        Build(savedLevel, scene);
        Manager().EnablePlay();  // shows the bar, whose first activation records the start
    }
    void PlaceZ(float z, float x = 0.0f, float y = 0.0f) {
        Manager().Player->GetTransform().SetPosition({x, y, z});
    }
    float Fill() const { return fill->LocalScale().x; }

    game::ProgressionBar* bar = nullptr;
    engine::Transform* fill = nullptr;
};

TEST_F(ProgressionBarTest, FillsWithTheZCoveredFromTheStartTowardTheFinish) {
    Begin();
    struct Case {
        glm::vec3 player;
        float fill;
    };
    for (const Case c : {Case{{0, 0, kStartZ}, 0.0f}, Case{{0, 0, 55}, 0.5f},
                         Case{{4, 3, 55}, 0.5f},  // sideways and up count for nothing
                         Case{{0, 0, 77.5f}, 0.75f}, Case{{0, 0, kFinishZ}, 1.0f},
                         Case{{0, 0, 130}, 1.0f}, Case{{0, 0, -5}, 0.0f}}) {
        SCOPED_TRACE(c.player.z);
        PlaceZ(c.player.z, c.player.x, c.player.y);
        Frames(1);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
        EXPECT_FLOAT_EQ(bar->m_BarFill, c.fill);
        EXPECT_EQ(fill->LocalScale().y, 1.0f);
    }
}

TEST_F(ProgressionBarTest, OutsideTheRaceTheBarKeepsItsLastFill) {
    Begin();
    PlaceZ(55);
    Frames(1);
    ASSERT_FLOAT_EQ(Fill(), 0.5f);
    for (GameState state :
         {GameState::PreStart, GameState::Endgame, GameState::Win, GameState::Fail}) {
        Manager().m_GameState = state;
        PlaceZ(90);
        Frames(1);
        EXPECT_FLOAT_EQ(Fill(), 0.5f) << static_cast<int>(state);
    }
}

TEST_F(ProgressionBarTest, BeforeTheRaceTheFillKeepsTheScaleTheSceneGivesIt) {
    Build();
    Menu().m_ProgressionBar->GetGameObject().SetActive(true);  // live, but no race yet
    PlaceZ(55);
    Frames(5);
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
}

TEST_F(ProgressionBarTest, LabelsShowTheLevelAndTheNextOne) {
    Begin(7, "Level3");  // past the five scenes, level 7 plays the third
    EXPECT_EQ(bar->m_CurrentLevel->GetText(), "7");
    EXPECT_EQ(bar->m_TargetLevel->GetText(), "8");
}

}  // namespace
