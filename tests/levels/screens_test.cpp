// Every screen of Level1 on the phone, tall phone, landscape window and tablet shapes: each
// element the screen shows lies on the screen, and each button it holds works when tapped at its
// centre, the way a player (or the bot) taps it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ball/timing_bar_controller.h"
#include "core/settings_store.h"
#include "engine/present/camera.h"
#include "engine/present/ui/notice_overlay.h"
#include "engine/present/ui/ui_draw_order.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "levels/level_run.h"
#include "ui/menu_script.h"
#include "ui/pause_menu.h"
#include "ui/win_stars.h"

namespace levels_test {
namespace {

using game::GameState;

struct ScreenShape {
    const char* name;
    glm::vec2 pixels;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the same
// namespace as ScreenShape. A failing case then prints the shape's name in place of the raw bytes
// of the struct.
void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.name;
}

// The names become the suffixes of the generated test names, so each must be unique and hold no
// spaces or dashes.
const ScreenShape kShapes[] = {
    {"Phone540x960", {540, 960}},       {"TallPhone1080x2400", {1080, 2400}},
    {"Landscape1280x720", {1280, 720}}, {"Wide2400x1080", {2400, 1080}},
    {"Tablet2048x1536", {2048, 1536}},
};

class ScreensTest : public ::testing::TestWithParam<ScreenShape> {
protected:
    // The shape is set before a test calls Start, so the level's first layout is already made for
    // it.
    void SetUp() override { run.SetScreen(GetParam().pixels); }

    // Looked up on each call instead of being kept, so the reference belongs to the scene that is
    // current at that moment. A kept one would not outlast the scene loads these tests trigger.
    engine::Canvas& Canvas() {
        auto* canvas = run.World().GetScene().FindObject("Canvas")->GetComponent<engine::Canvas>();
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }

    engine::RectTransform& Element(const std::string& path) {
        engine::GameObject* object = run.World().GetScene().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<engine::RectTransform>();
    }

    /// Every element that shows something (an image or a text at a visible size) lies on the
    /// screen; the "+1" labels rise from wherever a coin is and are left out.
    void ExpectAllOnScreen(const std::string& screen) {
        engine::UiDrawOrder order;
        order.Refresh(run.World().GetScene());
        std::vector<engine::RectTransform*> elements;
        // The draw order covers every canvas of the scene. Only elements of the game's own canvas
        // are kept, because the bounds below are measured in that canvas's units.
        for (const auto& layer : order.Canvases())
            if (layer.canvas == &Canvas())
                for (const auto& element : order.ElementsOf(layer))
                    elements.push_back(element.rect);
        const glm::vec2 size = Canvas().Size();
        int checked = 0;
        for (engine::RectTransform* e : elements) {
            if (e->GetGameObject().Name() == "CoinPopup") continue;
            const bool draws = e->GetComponent<engine::Image>() || e->GetComponent<engine::Text>();
            const engine::Rect r = e->CanvasRect();
            // Pure containers draw nothing, and a rect less than one unit wide or high is not
            // seen, so neither may fail the check or count towards the number checked.
            if (!draws || r.size.x < 1.0f || r.size.y < 1.0f) continue;
            ++checked;
            // One canvas unit of slack on every side absorbs rounding in the layout. On a canvas
            // 540 wide, an element from -0.8 to 540.9 passes, while one starting at -1.2 fails.
            EXPECT_TRUE(r.min.x >= -1.0f && r.min.y >= -1.0f && r.Max().x <= size.x + 1.0f &&
                        r.Max().y <= size.y + 1.0f)
                << screen << ": " << e->GetGameObject().Name() << " spans (" << r.min.x << ", "
                << r.min.y << ") to (" << r.Max().x << ", " << r.Max().y << ") on a canvas of "
                << size.x << " x " << size.y;
        }
        // Without this the check would pass on an empty screen, since the loop would have nothing
        // to reject. At least four drawn elements must have been measured.
        EXPECT_GT(checked, 3) << screen << " shows nothing";
    }

    /// The race's bars lie over none of the track ahead of the runner, where the player looks.
    void ExpectTheTrackAheadInSight() {
        const engine::Camera* camera = engine::Camera::Main(run.World());
        ASSERT_NE(camera, nullptr);
        const float scale = Canvas().ScaleFactor();
        const glm::vec3 runner = run.PlayerPosition();
        for (const char* bar : {"Canvas/ProgressBar", "Canvas/LeanGauge"}) {
            const engine::Rect r = Element(bar).CanvasRect();
            // CanvasRect is in canvas units and the camera projects to pixels, so position and
            // size are both scaled before the two are compared.
            const engine::Rect pixels{r.min * scale, r.size * scale};
            // Samples the ground from 10 to 80 units ahead of the runner on three lines across the
            // track: 8 distances by 3 positions, or 24 points for each bar.
            for (float ahead = 10.0f; ahead <= 80.0f; ahead += 10.0f)
                for (float x : {-1.5f, 0.0f, 1.5f}) {
                    const glm::vec3 p = camera->WorldToScreenPoint({x, 0.0f, runner.z + ahead});
                    EXPECT_FALSE(pixels.Contains(glm::vec2(p)))
                        << bar << " covers the track " << ahead << " ahead at x " << x;
                }
        }
    }

    /// Taps the centre of an element as the player's finger would.
    void Tap(engine::RectTransform& element) {
        // Canvas units times the scale factor give pixels, and dividing by the screen size gives
        // the fraction of the screen that TapNextFrame takes. On the 540 x 960 phone a centre at
        // pixel (270, 240) becomes (0.5, 0.25). The tap is only queued here, so the caller must
        // run frames before looking for its effect.
        const glm::vec2 pixels = element.CanvasRect().Center() * Canvas().ScaleFactor();
        run.Taps().TapNextFrame(pixels / GetParam().pixels);
    }

    // Being active is not enough: an element no wider than one unit counts as hidden, much as
    // ExpectAllOnScreen leaves such rects out.
    bool Visible(const std::string& path) {
        const engine::RectTransform& e = Element(path);
        return e.GetGameObject().ActiveInHierarchy() && e.CanvasRect().size.x > 1.0f;
    }

    /// From the start menu into the race, leaning well (or not at all).
    void StartRace(bool lean) {
        engine::ScriptedInput script;
        // The lean decides which ending a test reaches: with it the run gets to the endgame and
        // the win screen, without it the script stays empty and the run ends at the fail panel.
        if (lean) script.Drag(2.0, 0, kSlideStart, kSlideStart + glm::vec2(kGoodLean, 0.0f), 0.3);
        ASSERT_TRUE(run.Start("Level1", std::move(script)));
        run.Seconds(1.5);
        ExpectAllOnScreen("the start menu");
        Tap(Element("Canvas/PlayButton"));
        ASSERT_TRUE(
            run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 1.0))
            << "the play button did not start the race";
    }

    LevelRun run;
};

// Walks one run through start menu, race, pause, power bar, win screen and next level. The order
// matters, as each screen is reached by acting on the one before it.
TEST_P(ScreensTest, AWonLevelShowsEveryScreenWholeAndEveryButtonWorks) {
    StartRace(true);
    run.Seconds(3.0);
    ExpectAllOnScreen("the race");
    ExpectTheTrackAheadInSight();

    // Pause and resume through the buttons.
    Tap(Element("Canvas/PauseButton"));
    // The tap is taken up on a later frame, so the overlay cannot be there straight after Tap
    // returns.
    run.Frames(10);
    ASSERT_TRUE(Visible("Canvas/PauseOverlay")) << "the pause button showed no overlay";
    ExpectAllOnScreen("the pause screen");
    const double pausedAt = run.World().GetClock().Time();
    run.Seconds(0.5);
    // Exact equality is meant: a paused clock must not advance at all, and one running frame would
    // already make the times differ.
    EXPECT_EQ(run.World().GetClock().Time(), pausedAt) << "the game ran on behind the overlay";
    Tap(Element("Canvas/PauseOverlay/Panel/ResumeButton"));
    run.Frames(10);
    EXPECT_FALSE(Visible("Canvas/PauseOverlay"));
    EXPECT_GT(run.World().GetClock().Time(), pausedAt) << "resume left the game paused";

    ASSERT_TRUE(
        run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Endgame; }, 60.0));
    game::TimingBarController* bar = run.PowerBar();
    // The top fifth of the bar starts at 0.8. The tap lands a frame after this condition is met,
    // when the bar has moved on, so waiting for 0.85 leaves some room above that edge.
    ASSERT_TRUE(run.RunUntil([&] { return bar->m_NormalizedBarLevel >= 0.85f; }, 6.0));
    ExpectAllOnScreen("the power bar");
    // The throw needs no button, so the tap goes to the middle of the screen, given directly as a
    // fraction.
    run.Taps().TapNextFrame({0.5f, 0.5f});
    const auto* stars = run.World().GetScene().FindFirst<game::WinStars>();
    ASSERT_NE(stars, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return stars->Revealed(); }, 5.0));
    // The layout is measured a second after the stars report themselves revealed, not on that very
    // frame.
    run.Seconds(1.0);
    ExpectAllOnScreen("the win screen");
    EXPECT_EQ(stars->Earned(), 3) << "a throw from the bar's top fifth earns every star";

    // This tap replaces the scene, so the stars pointer must not be used after it.
    Tap(Element("Canvas/WinPanel/NextButton"));
    run.Seconds(0.5);
    EXPECT_EQ(run.World().GetScene().Name(), "Level2") << "the next-level button did nothing";
    // The next scene's load has flushed the run's writes.
    const auto best = game::SettingsStore(run.DataFolder()).Load().bestStars;
    // The settings are read back from the data folder through a new store, so this checks what was
    // written and not a value in memory. The map must hold exactly one entry: level 1 with 3
    // stars.
    EXPECT_EQ(best, (std::map<std::int32_t, int>{{1, 3}})) << "level 1's stars were not kept";
}

TEST_P(ScreensTest, ALostLevelShowsTheFailScreenWholeAndRetryWorks) {
    StartRace(false);
    // Nothing steers this run, so it is simply left to go on until the fail panel appears, for at
    // most 90 seconds.
    ASSERT_TRUE(run.RunUntil([&] { return Visible("Canvas/FailPanel"); }, 90.0));
    run.Seconds(0.5);
    ExpectAllOnScreen("the fail screen");
    Tap(Element("Canvas/FailPanel/RestartButton"));
    run.Seconds(0.5);
    EXPECT_EQ(run.Manager()->m_GameState, GameState::PreStart) << "retry did not restart";
    const auto calls = run.AnalyticsCalls();
    // The list also holds the reports made earlier in the run, so the reset is searched for
    // instead of comparing the whole list.
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "app-events: event \"Level Reset\" Level=level1"),
        calls.end());
}

// The strip that says progress will not be saved is drawn over the start menu; at its tallest
// it covers neither the play button nor the hint under it.
TEST_P(ScreensTest, TheSaveNoticeLeavesThePlayButtonAndItsHintInSight) {
    ASSERT_TRUE(run.Start("Level1", {}));
    run.Seconds(1.5);
    const glm::vec2 screen = GetParam().pixels;
    const auto notice = engine::NoticeOverlay::LayoutFor(
        screen, engine::NoticeOverlay::InterfaceUnit(run.World(), screen), 2, 0.0f);
    const engine::render::Rect& strip = notice.strip;
    EXPECT_GE(strip.y, 0.0f);
    // The hint is a child of the button but has a rect of its own, so it is measured separately.
    for (const char* path : {"Canvas/PlayButton", "Canvas/PlayButton/Hint"}) {
        ASSERT_TRUE(Visible(path)) << path;
        const engine::Rect r = Element(path).CanvasRect();
        const float scale = Canvas().ScaleFactor();
        // Heights count upwards from the bottom of the screen. The lower edge of the element,
        // brought from canvas units to pixels, must therefore lie above the upper edge of the
        // strip.
        EXPECT_GT(r.min.y * scale, strip.Max().y)
            << path << " begins " << r.min.y * scale << " px up, under the notice's top at "
            << strip.Max().y;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensTest, ::testing::ValuesIn(kShapes),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

/// Pausing as a player meets it on Level1's phone screen.
class PauseTest : public ::testing::Test {
protected:
    // The script presses play itself, so this only waits for the race and lets it run for a
    // second, giving each test a moving runner to stop. A fatal failure here keeps the test body
    // from running with a null pause.
    void SetUp() override {
        ASSERT_TRUE(run.Start("Level1", PlayAndLean(kGoodLean)));
        ASSERT_TRUE(
            run.RunUntil([&] { return run.Manager()->m_GameState == GameState::Started; }, 3.0));
        run.Seconds(1.0);
        pause = run.World().GetScene().FindFirst<game::PauseMenu>();
        ASSERT_NE(pause, nullptr);
    }

    glm::vec3 Player() { return run.PlayerPosition(); }

    LevelRun run;
    game::PauseMenu* pause = nullptr;
};

TEST_F(PauseTest, EscapeAndTheBackKeyOpenTheOverlayAndCloseItAgain) {
    // Both keys are tried in the same run, so the second pass also shows that the game can be
    // paused again after it was resumed.
    for (engine::Key key : {engine::Key::Escape, engine::Key::Back}) {
        SCOPED_TRACE(std::string(engine::KeyName(key)));
        run.Taps().PressKeyNextFrame(key);
        run.Frames(2);
        ASSERT_TRUE(pause->Showing());
        const glm::vec3 held = Player();
        run.Seconds(1.0);
        EXPECT_EQ(Player(), held) << "the runner moved while paused";
        run.Taps().PressKeyNextFrame(key);
        run.Frames(2);
        EXPECT_FALSE(pause->Showing());
        // Closing the overlay must also lift the world's pause, or the race would stay frozen with
        // nothing on screen to resume it.
        EXPECT_FALSE(run.World().ApplicationPaused());
    }
}

TEST_F(PauseTest, FocusLossShowsTheOverlayWhichHoldsThePauseWhenTheFocusComesBack) {
    run.World().SetApplicationPaused(true);
    run.Frames(2);
    ASSERT_TRUE(pause->Showing());
    run.World().SetApplicationPaused(false);
    // Read after the focus is back but before any frame runs, so even one frame of racing behind
    // the overlay would show up as a difference below.
    const double before = run.World().GetClock().Time();
    run.Seconds(1.0);
    // The flag was cleared a few lines up, so finding it set means the open overlay has put the
    // pause back. Only Resume ends it.
    EXPECT_TRUE(run.World().ApplicationPaused()) << "the race ran on behind the overlay";
    EXPECT_EQ(run.World().GetClock().Time(), before);
    pause->Resume();
    run.Frames(2);
    EXPECT_GT(run.World().GetClock().Time(), before);
}

TEST_F(PauseTest, TheMenuButtonRestartsTheLevelAtItsStartMenuWithItsReports) {
    run.Taps().PressKeyNextFrame(engine::Key::Escape);
    run.Frames(2);
    ASSERT_TRUE(pause->Showing());
    pause->BackToMenu();
    run.Seconds(1.0);
    // The pause came from the old run. If it outlived the restart, the new start menu would be
    // frozen.
    EXPECT_FALSE(run.World().ApplicationPaused());
    EXPECT_EQ(run.Manager()->m_GameState, GameState::PreStart);
    EXPECT_TRUE(run.Menu()->m_PlayButton->GetGameObject().ActiveSelf()) << "no start menu";
    const auto calls = run.AnalyticsCalls();
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "app-events: event \"Level Reset\" Level=level1"),
        calls.end());
}

// The counterpart of the focus test above: before the race starts there is nothing to hold, so the
// pause ends with the focus loss itself and needs no Resume.
TEST(PauseOnMenus, FocusLossOnTheStartMenuPausesWithoutAnOverlay) {
    LevelRun run;
    ASSERT_TRUE(run.Start("Level1", {}));
    run.Seconds(1.0);
    run.World().SetApplicationPaused(true);
    run.Frames(2);
    EXPECT_FALSE(run.World().GetScene().FindFirst<game::PauseMenu>()->Showing());
    run.World().SetApplicationPaused(false);
    EXPECT_FALSE(run.World().ApplicationPaused()) << "the menu stayed paused with the focus back";
}

}  // namespace
}  // namespace levels_test
