// Keys and a gamepad play through touches: what the game's touch controls read from them, and
// what a recording keeps of them.

#include "engine/input/key_fingers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/world/world.h"

namespace {

using engine::Key;
using engine::TouchPhase;
using engine::TouchSource;

constexpr glm::vec2 kScreen{1000.0f, 2000.0f};
constexpr float kFrame = 0.02f;

/// Says every point is on the interface, and that a button has the keys' focus when told.
class EverywhereInterface : public engine::InterfaceProbe {
public:
    bool IsOverInterface(glm::vec2) override { return true; }
    bool HoldsKeyFocus() override { return focus; }
    bool focus = false;
};

class KeyFingersTest : public testing::Test {
protected:
    KeyFingersTest() {
        input.SetScreen(kScreen, kScreen);
        input.SetInterfaceProbe(&probe);
        world.AddSystem(&input);
        world.SetService(&input);
        input.Collector().SetObserver([this](const SDL_Event& e) { seen.push_back(e.type); });
        world.Frame(kFrame);
    }
    ~KeyFingersTest() override { world.RemoveSystem(&input); }

    void Press(Uint32 type, SDL_Keycode key) { input.HandleEvent(test_input::KeyEvent(type, key)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    const engine::InputSnapshot& Game() const { return engine::Input(world); }

    engine::World world;
    engine::InputSystem input;
    EverywhereInterface probe;
    std::vector<Uint32> seen;
};

TEST_F(KeyFingersTest, AHeldArrowSlidesAFingerThatIsTheGamesWhereverItIs) {
    Press(SDL_KEYDOWN, SDLK_RIGHT);
    Frames(1);
    ASSERT_EQ(Game().TouchCount(), 1) << "the interface everywhere does not own the keys' finger";
    const engine::Touch began = Game().GetTouch(0);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.source, TouchSource::Keys);
    EXPECT_FALSE(began.onInterface);
    EXPECT_NEAR(began.position.x, engine::KeyFingers::kLeanStart.x * kScreen.x, 0.01f);
    EXPECT_NEAR(began.position.y, engine::KeyFingers::kLeanStart.y * kScreen.y, 0.01f);
    EXPECT_TRUE(Game().GetMouseButtonDown(0)) << "the lone finger is the pointer, for steering";
    EXPECT_TRUE(engine::InterfaceInput(world).PrimaryPressByKeys());

    Frames(20);  // 0.4 s at half a width a second
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Game().GetTouch(0).position.x, (0.5f + 0.2f) * kScreen.x, 0.5f);
    EXPECT_EQ(Game().GetTouch(0).position.y, began.position.y);

    // The other way back, then let go.
    Press(SDL_KEYUP, SDLK_RIGHT);
    Press(SDL_KEYDOWN, SDLK_a);
    Frames(10);
    EXPECT_NEAR(Game().GetTouch(0).position.x, (0.5f + 0.1f) * kScreen.x, 0.5f);
    Press(SDL_KEYUP, SDLK_a);
    Frames(1);
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Game().TouchCount(), 0);
}

TEST_F(KeyFingersTest, TheFingerStopsAtTheEdgeOfTheScreen) {
    Press(SDL_KEYDOWN, SDLK_LEFT);
    Frames(100);  // two seconds: a whole width
    EXPECT_NEAR(Game().GetTouch(0).position.x, 0.02f * kScreen.x, 0.5f);
}

struct TapCase {
    const char* name;
    SDL_Keycode key;
    bool focus;  ///< a button has the keys' focus
    bool taps;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyTap : public KeyFingersTest, public testing::WithParamInterface<TapCase> {};

TEST_P(KeyTap, HoldsAFingerDownWhileTheKeyIs) {
    const TapCase& c = GetParam();
    probe.focus = c.focus;
    Press(SDL_KEYDOWN, c.key);
    Frames(1);
    ASSERT_EQ(Game().TouchCount(), c.taps ? 1 : 0);
    if (!c.taps) return;
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Game().GetTouch(0).position.x, engine::KeyFingers::kTapAt.x * kScreen.x, 0.01f);
    EXPECT_NEAR(Game().GetTouch(0).position.y, engine::KeyFingers::kTapAt.y * kScreen.y, 0.01f);
    // The click takes the focus away while the key is still down: still not a tap.
    probe.focus = false;
    Frames(3);
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Stationary);
    Press(SDL_KEYUP, c.key);
    Frames(1);
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(KeyFingersTest, ReturnPressedOnAFocusedButtonNeverTaps) {
    probe.focus = true;
    Press(SDL_KEYDOWN, SDLK_RETURN);
    Frames(1);
    probe.focus = false;  // the click took the button away
    Frames(3);
    EXPECT_EQ(Game().TouchCount(), 0);
}

// A slow frame (a loaded machine, a phone in a hurry) can take in a key's press and its release
// together; the tap must still happen, as a finger down for one frame.
TEST_F(KeyFingersTest, AKeyPressedAndLetGoInsideOneFrameStillTaps) {
    Press(SDL_KEYDOWN, SDLK_SPACE);
    Press(SDL_KEYUP, SDLK_SPACE);
    Frames(1);
    ASSERT_EQ(Game().TouchCount(), 1);
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Game().TouchCount(), 1);
    EXPECT_EQ(Game().GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Game().TouchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTap,
    testing::Values(TapCase{"Space", SDLK_SPACE, false, true},
                    TapCase{"SpaceBesideAFocusedButton", SDLK_SPACE, true, true},
                    TapCase{"Return", SDLK_RETURN, false, true},
                    TapCase{"ReturnOnAFocusedButton", SDLK_RETURN, true, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

SDL_Event Axis(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

TEST_F(KeyFingersTest, AGamepadPressesTheKeysAndOnlyTheKeysAreRecorded) {
    seen.clear();
    input.HandleEvent(Axis(20000));  // past half way: right
    Frames(1);
    EXPECT_TRUE(Game().GetKey(Key::Right));
    ASSERT_EQ(Game().TouchCount(), 1);
    input.HandleEvent(Axis(14000));  // back a little, still past the release line
    Frames(1);
    EXPECT_TRUE(Game().GetKey(Key::Right));
    input.HandleEvent(Axis(-30000));  // straight over to the left
    Frames(1);
    EXPECT_FALSE(Game().GetKey(Key::Right));
    EXPECT_TRUE(Game().GetKey(Key::Left));
    input.HandleEvent(Axis(1000));
    input.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    input.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Frames(1);
    EXPECT_FALSE(Game().GetKey(Key::Left));
    EXPECT_TRUE(Game().GetKeyDown(Key::Escape)) << "Start pauses";
    EXPECT_TRUE(Game().GetKeyDown(Key::Space)) << "A taps";
    EXPECT_TRUE(Game().KeysUsed());

    for (const Uint32 type : seen)
        EXPECT_TRUE(type == SDL_KEYDOWN || type == SDL_KEYUP)
            << "recorded an event of type " << type;
    EXPECT_EQ(seen.size(), 6u) << "right down; right up, left down; left up; escape, space down";
}

}  // namespace
