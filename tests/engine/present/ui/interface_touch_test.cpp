// A touch that begins on a button belongs to the interface for its whole life: the game's view
// of the input (what touch controls read) never holds it, while the buttons still get it.

#include <gmock/gmock.h>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A button left of the middle of a 1080 x 1920 screen, a bare panel right of it.
constexpr glm::vec2 kButton{390.0f, 960.0f};
constexpr glm::vec2 kPanel{690.0f, 960.0f};
constexpr glm::vec2 kGround{540.0f, 300.0f};

// Holds one canvas with a button and a bare panel, and gives the tests both views of the input, so
// each can compare what the interface receives with what the game receives.
class InterfaceTouch : public UiFixture {
protected:
    void SetUp() override {
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        // Element positions count from the canvas centre, so the middle of the 1080 x 1920 screen
        // is taken off: kButton at (390, 960) becomes (-150, 0).
        button = &MakeButton(root, "Button", At(kButton - glm::vec2(540.0f, 960.0f)),
                             MakeTarget("Button"));
        MakePanel(root, "Panel", At(kPanel - glm::vec2(540.0f, 960.0f)));
        // One frame lays the canvas out before the first touch has to hit it.
        Frames(1);
    }

    /// A finger event at screen pixels (lower-left origin), then one frame.
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 p) {
        // SDL gives finger positions as fractions of the window from its upper-left corner, so y
        // is flipped: kGround at (540, 300) is sent as (0.5, 0.84375).
        input.HandleEvent(test_input::Finger(type, id, p.x / Screen().x, 1.0f - p.y / Screen().y));
        Frames(1);
    }
    const engine::InputSnapshot& Game() const { return engine::Input(world); }
    const engine::InputSnapshot& All() const { return engine::InterfaceInput(world); }

    engine::Button* button = nullptr;
};

struct OwnerCase {
    const char* name;
    glm::vec2 begin;
    glm::vec2 moveTo;
    bool hideButton;
    bool game;  ///< the game sees the touch
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchOwner : public InterfaceTouch, public testing::WithParamInterface<OwnerCase> {};

// Drives one finger through down, motion and up, a frame each, and expects the same owner in all
// three, whatever lies under the finger later.
TEST_P(TouchOwner, IsDecidedWhereTheTouchBeginsAndKeptUntilItEnds) {
    const OwnerCase& c = GetParam();
    if (c.hideButton) button->GetGameObject().SetActive(false);
    Frames(1);
    const int gameTouches = c.game ? 1 : 0;

    Finger(SDL_FINGERDOWN, 5, c.begin);
    ASSERT_EQ(All().TouchCount(), 1);
    EXPECT_EQ(All().GetTouch(0).onInterface, !c.game);
    EXPECT_EQ(Game().TouchCount(), gameTouches);
    EXPECT_EQ(Game().GetMouseButtonDown(0), c.game) << "the finger is the pointer too";
    Finger(SDL_FINGERMOTION, 5, c.moveTo);
    EXPECT_EQ(Game().TouchCount(), gameTouches) << "moving over or off the button changes nothing";
    EXPECT_EQ(Game().GetMouseButton(0), c.game);
    Finger(SDL_FINGERUP, 5, c.moveTo);
    // A lifted finger still counts in the frame of its release, so that its end can be seen; the
    // next frame drops it.
    EXPECT_EQ(Game().TouchCount(), gameTouches);
    EXPECT_EQ(Game().GetMouseButtonUp(0), c.game);
    Frames(1);
    EXPECT_EQ(All().TouchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, TouchOwner,
    testing::Values(OwnerCase{"OnTheButtonIsTheInterfaces", kButton, kGround, false, false},
                    OwnerCase{"BesideItIsTheGamesEvenOverTheButton", kGround, kButton, false, true},
                    OwnerCase{"OnAPanelWithoutAButtonIsTheGames", kPanel, kPanel, false, true},
                    OwnerCase{"OnAHiddenButtonIsTheGames", kButton, kButton, true, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(InterfaceTouch, TheButtonStillGetsTheTapTheGameNeverSees) {
    Finger(SDL_FINGERDOWN, 5, kButton);
    Finger(SDL_FINGERUP, 5, kButton);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Up", "Button:Click"));
}

TEST_F(InterfaceTouch, ASecondFingerBesideTheButtonIsTheGamesFirstTouch) {
    Finger(SDL_FINGERDOWN, 5, kButton);
    Finger(SDL_FINGERDOWN, 6, kGround);
    ASSERT_EQ(All().TouchCount(), 2);
    ASSERT_EQ(Game().TouchCount(), 1);
    // The game's list closes up over the hidden touch, so the second finger is at index 0, yet it
    // keeps the fingerId 1 it has among all touches, which is not SDL's 6.
    EXPECT_EQ(Game().GetTouch(0).fingerId, 1);
    EXPECT_EQ(Game().GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FALSE(Game().GetMouseButton(0)) << "the pointer is the first finger, on the button";
}

TEST_F(InterfaceTouch, TheMouseOnTheButtonIsHiddenFromTheGameAndBesideItIsAMouseTouch) {
    Press(kButton);
    EXPECT_EQ(Game().TouchCount(), 0);
    EXPECT_FALSE(Game().GetMouseButtonDown(0));
    EXPECT_FALSE(Game().PrimaryPressThisFrame().has_value());
    EXPECT_TRUE(All().GetMouseButtonDown(0));
    Release(kButton);
    EXPECT_FALSE(Game().GetMouseButtonUp(0));
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Up", "Button:Click"));

    // Emptied so that the last check sees only what the press beside the button logs.
    log.clear();
    Press(kGround);
    // No finger event was sent: the mouse press itself shows up as a touch, marked by its source.
    ASSERT_EQ(Game().TouchCount(), 1);
    EXPECT_EQ(Game().GetTouch(0).source, engine::TouchSource::Mouse);
    EXPECT_TRUE(Game().GetMouseButtonDown(0));
    Release(kGround);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace ui_test
