// Presses, releases and clicks as the player makes them with a finger or the mouse: what each
// button is told, in order.

#include <gmock/gmock.h>

#include "engine/log/log.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Two buttons side by side, A left of the middle and B right of it, on a 1080 x 1920 screen.
constexpr glm::vec2 kA{390.0f, 960.0f};
constexpr glm::vec2 kB{690.0f, 960.0f};
// Far from both buttons, whose heights span 860 to 1060, so a pointer here is over neither of
// them.
constexpr glm::vec2 kNowhere{540.0f, 300.0f};

enum class Act { Press, Move, Release };
struct Step {
    Act act;
    glm::vec2 at;
};

// expected is the complete log in order, so an additional call fails the case just as a missing
// one does.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of SequenceCase.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SequenceCase> SequenceCases() {
    using enum Act;
    // In all these rows a button that got Down gets exactly one Up, wherever the pointer is
    // released. Click follows only if the release is over the button that took the press.
    return {
        {"TapIsDownUpClick", {{Press, kA}, {Release, kA}}, {"A:Down", "A:Up", "A:Click"}},
        {"ReleaseOutsideIsNoClick",
         {{Press, kA}, {Move, kNowhere}, {Release, kNowhere}},
         {"A:Down", "A:Up"}},
        {"SlidingOffAndBackStillClicks",
         {{Press, kA}, {Move, kNowhere}, {Move, kA}, {Release, kA}},
         {"A:Down", "A:Up", "A:Click"}},
        {"ReleaseOverAnotherButtonClicksNeither",
         {{Press, kA}, {Move, kB}, {Release, kB}},
         {"A:Down", "A:Up"}},
        {"PressStartedBesideAButtonNeverReachesIt",
         {{Press, kNowhere}, {Move, kB}, {Release, kB}},
         {}},
        {"HoldingReportsDownOnce",
         {{Press, kB}, {Move, kB + glm::vec2(10.0f, 5.0f)}, {Move, kB}, {Release, kB}},
         {"B:Down", "B:Up", "B:Click"}},
        {"TwoTapsInARow",
         {{Press, kA}, {Release, kA}, {Press, kB}, {Release, kB}},
         {"A:Down", "A:Up", "A:Click", "B:Down", "B:Up", "B:Click"}},
    };
}

class ButtonSequences : public UiFixture, public testing::WithParamInterface<SequenceCase> {};

TEST_P(ButtonSequences, TellTheButtonsInOrder) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    // Positions are offsets from the middle of the screen, so A sits 150 to the left and B 150 to
    // the right. At 280 wide they cover 250 to 530 and 550 to 830, leaving a gap of 20 between
    // them.
    MakeButton(root, "A", At(kA - glm::vec2(540.0f, 960.0f), {280.0f, 200.0f}), MakeTarget("A"));
    MakeButton(root, "B", At(kB - glm::vec2(540.0f, 960.0f), {280.0f, 200.0f}), MakeTarget("B"));
    Frames(1);
    for (const Step& step : GetParam().steps) {
        switch (step.act) {
            case Act::Press:
                Press(step.at);
                break;
            case Act::Move:
                MoveTo(step.at);
                break;
            case Act::Release:
                Release(step.at);
                break;
        }
    }
    // The extra frames give a late or repeated call time to reach the log before it is compared.
    Frames(2);
    EXPECT_THAT(log, ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Pointer, ButtonSequences, testing::ValuesIn(SequenceCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

class ButtonRouting : public UiFixture {
protected:
    // Creates the canvas on first use and returns the same one afterwards, so all the buttons of a
    // test share one drawing order, and a test that needs no canvas gets none.
    engine::GameObject& Root() {
        if (!m_Root) m_Root = &MakeCanvas(scene(), "Canvas").GetGameObject();
        return *m_Root;
    }
    engine::GameObject* m_Root = nullptr;
};

TEST_F(ButtonRouting, ATapWithinOneFrameStillClicks) {
    MakeButton(Root(), "A", At({0.0f, 0.0f}), MakeTarget("A"));
    Frames(1);
    input.HandleEvent(test_input::MouseDown(540, 960));
    // Both events arrive before any frame runs. Code that only looked at whether the button is
    // held once a frame would see no press at all.
    input.HandleEvent(test_input::MouseUp(540, 960));
    Frames(3);
    EXPECT_THAT(log, ElementsAre("A:Down", "A:Up", "A:Click"));
}

TEST_F(ButtonRouting, AFingerPressesButtonsLikeTheMouse) {
    MakeButton(Root(), "A", At({0.0f, 0.0f}), MakeTarget("A"));
    Frames(1);
    // SDL fingers are normalised with a top-left origin; the middle of the screen either way.
    input.HandleEvent(test_input::FingerDown(3, 0.5f, 0.5f));
    Frames(1);
    // The same finger id, 3, ties this release to the press above.
    input.HandleEvent(test_input::FingerUp(3, 0.5f, 0.5f));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("A:Down", "A:Up", "A:Click"));
}

TEST_F(ButtonRouting, ThePressGoesToTheButtonOnAnAncestorOfTheImageHit) {
    engine::Button& button = MakeButton(Root(), "Play", At({0.0f, 0.0f}), MakeTarget("Play"));
    // A wide icon inside the button, drawn over it and sticking out beyond its right edge.
    MakePanel(button.GetGameObject(), "Icon", At({100.0f, 0.0f}, {200.0f, 80.0f}));
    Frames(1);
    // The icon is 200 wide and centred 100 to the right of the button's middle, so it covers 0 to
    // 200 and a tap at 180 hits it. The icon is no button itself, so the press climbs to its
    // parent.
    Tap({540.0f + 180.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("Play:Down", "Play:Up", "Play:Click"));
}

TEST_F(ButtonRouting, APanelOverAButtonBlocksIt) {
    MakeButton(Root(), "A", At({0.0f, 0.0f}), MakeTarget("A"));
    // Made after the button and therefore drawn over it. Being half transparent does not let
    // presses through.
    MakePanel(Root(), "Curtain", At({0.0f, 0.0f}, {1080.0f, 1920.0f}), {0, 0, 0, 0.5f});
    Frames(1);
    Tap({540.0f, 960.0f});
    EXPECT_THAT(log, IsEmpty());
    // No button took the press, but it still began on the interface, so game code can tell it from
    // a tap on the world.
    EXPECT_TRUE(ui->PressStartedOnUi());
}

TEST_F(ButtonRouting, AButtonThatIsNotInteractableRunsNothingButStillBlocks) {
    MakeButton(Root(), "Back", At({0.0f, 0.0f}), MakeTarget("Back"));
    engine::Button& front = MakeButton(Root(), "Front", At({0.0f, 0.0f}), MakeTarget("Front"));
    // Front covers Back at the same spot. It runs nothing itself, and Back must stay silent too,
    // because a button that is not interactable still takes the hit.
    front.m_Interactable = false;
    Frames(1);
    Tap({540.0f, 960.0f});
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(ButtonRouting, HidingTheButtonWhilePressedSendsUpButNoClick) {
    engine::Button& a = MakeButton(Root(), "A", At({0.0f, 0.0f}), MakeTarget("A"));
    Frames(1);
    Press({540.0f, 960.0f});
    // A scale of zero leaves the button alive but with no area to hit. It still gets the Up that
    // pairs with its Down, while the release finds no button under the pointer and so makes no
    // click.
    a.GetTransform().SetLocalScale(glm::vec3(0.0f));
    Release({540.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("A:Down", "A:Up"));
}

TEST_F(ButtonRouting, ADestroyedTargetIsSkippedAndTheOtherCallsStillRun) {
    PressLog& gone = MakeTarget("Gone");
    PressLog& kept = MakeTarget("Kept");
    engine::Button& a = MakeButton(Root(), "A", At({0.0f, 0.0f}), gone);
    // Kept is added to the click calls alone, whereas Gone was wired up by MakeButton. With Gone
    // destroyed, its own calls drop out and Kept:Click is all that remains.
    a.m_OnClick.push_back({engine::Ref<engine::Component>(&kept), "Click", {}});
    scene().Destroy(gone.GetGameObject());
    Frames(1);
    // Capturing starts only now, so that the message found below comes from the tap.
    engine::LogCapture capture;
    Tap({540.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("Kept:Click"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Debug, "its target is gone"));
}

TEST_F(ButtonRouting, AMethodTheTargetLacksIsAnErrorAndTheRestRuns) {
    PressLog& target = MakeTarget("T");
    engine::Button& a = MakeButton(Root(), "A", At({0.0f, 0.0f}), target);
    // The misspelled call goes in front of the good one, so the good one runs only if a failed
    // call does not end the list.
    a.m_OnClick.insert(a.m_OnClick.begin(), {engine::Ref<engine::Component>(&target), "Clik", {}});
    Frames(1);
    engine::LogCapture capture;
    Tap({540.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("T:Down", "T:Up", "T:Click"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "PressLog has no method \"Clik\""));
    // The error also gives the button's path in the hierarchy, which leads to the object with the
    // wrong entry.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Canvas/A"));
}

TEST_F(ButtonRouting, AButtonDestroyedWhilePressedHearsNothingMore) {
    PressLog& target = MakeTarget("T");
    engine::Button& a = MakeButton(Root(), "A", At({0.0f, 0.0f}), target);
    Frames(1);
    Press({540.0f, 960.0f});
    // Unlike a button that is merely hidden, a destroyed one does not even get its Up.
    scene().Destroy(a.GetGameObject());
    Frames(1);  // the button is gone before the press ends
    Release({540.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("T:Down"));
}

TEST_F(ButtonRouting, TellsGameCodeWhenThePointerIsOnTheInterface) {
    MakeButton(Root(), "A", At({0.0f, 0.0f}), MakeTarget("A"));
    Frames(1);
    MoveTo({540.0f, 960.0f});
    EXPECT_TRUE(engine::IsPointerOverUi(world));
    MoveTo(kNowhere);
    EXPECT_FALSE(engine::IsPointerOverUi(world));

    Press({540.0f, 960.0f});
    EXPECT_TRUE(engine::IsPressOnUi(world));
    MoveTo(kNowhere);  // dragged off the button: still a press that began on the interface
    EXPECT_TRUE(engine::IsPressOnUi(world));
    Release(kNowhere);
    EXPECT_TRUE(engine::IsPressOnUi(world));  // readers of the release frame still see it
    Frames(1);
    EXPECT_FALSE(engine::IsPressOnUi(world));

    // The answer belongs to the current press: one that begins off the interface is not on it,
    // whatever the press before was.
    Press(kNowhere);
    EXPECT_FALSE(engine::IsPressOnUi(world));
    EXPECT_EQ(ui->PressedButton(), nullptr);
}

TEST_F(ButtonRouting, AWorldWithoutTheSystemReportsNoInterface) {
    // A separate world with no interface system in it, unlike the fixture's. The helpers must
    // answer false instead of relying on the system being there.
    engine::World bare;
    EXPECT_FALSE(engine::IsPointerOverUi(bare));
    EXPECT_FALSE(engine::IsPressOnUi(bare));
}

TEST_F(ButtonRouting, AKeyClicksTheTopmostLiveButtonThatListsIt) {
    engine::Button& back = MakeButton(Root(), "Back", At({-300.0f, 0.0f}), MakeTarget("Back"));
    engine::Button& front = MakeButton(Root(), "Front", At({300.0f, 0.0f}), MakeTarget("Front"));
    // Lists no keys, so it must never appear in the log although it is live.
    MakeButton(Root(), "Deaf", At({0.0f, 300.0f}), MakeTarget("Deaf"));
    back.m_Keys = {engine::Key::Escape, engine::Key::Back};
    front.m_Keys = {engine::Key::Escape};
    Frames(1);
    auto press = [&](SDL_Keycode key) { PressKey(key); };
    press(SDLK_ESCAPE);  // both list it: the one drawn on top takes it
    // Only Back lists this key, so it is clicked even though Front is drawn later.
    press(SDLK_AC_BACK);
    front.GetGameObject().SetActive(false);
    press(SDLK_ESCAPE);  // the covering button has gone
    back.m_Interactable = false;
    press(SDLK_ESCAPE);
    press(SDLK_SPACE);  // listed by nobody
    // The five presses give Front, Back, Back, then nothing twice: once because Back is not
    // interactable, once because no button lists the key. A key sends Click alone, without Down or
    // Up.
    EXPECT_THAT(log, ElementsAre("Front:Click", "Back:Click", "Back:Click"));
}

// Without a mouse: Tab walks the live buttons in drawing order, Return clicks the one it is on.
TEST_F(ButtonRouting, TabMovesTheKeysFocusAndReturnClicksTheFocusedButton) {
    MakeButton(Root(), "A", At({-300.0f, 0.0f}), MakeTarget("A"));
    engine::Button& hidden = MakeButton(Root(), "Hidden", At({0.0f, 0.0f}), MakeTarget("Hidden"));
    // B is made last, so getting the focus first is due to this flag and not to drawing order.
    MakeButton(Root(), "B", At({300.0f, 0.0f}), MakeTarget("B")).m_FocusFirst = true;
    hidden.GetTransform().SetLocalScale(glm::vec3(0.0f));  // shrunk away, as a menu hides one
    Frames(1);
    EXPECT_EQ(ui->FocusedButton(), nullptr);
    PressKey(SDLK_RETURN);  // nothing has the focus: Return is the game's tap
    EXPECT_THAT(log, IsEmpty());

    // Gives a name even when no button has the focus, so the checks below never read through a
    // null pointer.
    const auto focusedName = [&] {
        const engine::Button* b = ui->FocusedButton();
        return b ? b->GetGameObject().Name() : std::string("none");
    };
    PressKey(SDLK_TAB);
    EXPECT_EQ(focusedName(), "B") << "the screen's main button comes first";
    PressKey(SDLK_TAB);
    EXPECT_EQ(focusedName(), "A") << "round again after the last";
    PressKey(SDLK_TAB);
    EXPECT_EQ(focusedName(), "B") << "the shrunk button is passed over";
    // The fourth Tab moves on from B to A again, so the Return that follows has to click A.
    PressKey(SDLK_TAB);
    PressKey(SDLK_RETURN);
    EXPECT_THAT(log, ElementsAre("A:Click"));

    Tap(kNowhere);  // the pointer takes over
    EXPECT_EQ(focusedName(), "none");
}

}  // namespace
}  // namespace ui_test
