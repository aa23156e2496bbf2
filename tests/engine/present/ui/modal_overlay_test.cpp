// A modal overlay takes every press while it shows: the interface under it sees none of them,
// and it sees only the presses it was given.

#include "engine/present/ui/modal_overlay.h"

#include <gmock/gmock.h>

#include "engine/present/ui/button.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;

/// Records the presses it is given, into the fixture's log with the interface's.
struct RecordingModal : engine::ModalOverlay {
    explicit RecordingModal(std::vector<std::string>& lines) : log(lines) {}
    bool IsShowing() const override { return showing; }
    void Press(glm::vec2 at, glm::vec2) override { Note("down", at); }
    void Release(glm::vec2 at, glm::vec2) override { Note("up", at); }
    void Draw(engine::render::Renderer&, glm::vec2) override {}
    void Note(const char* what, glm::vec2 at) {
        log.push_back(fmt::format("modal:{} {},{}", what, at.x, at.y));
    }

    std::vector<std::string>& log;
    bool showing = false;
};

class ModalOverlay : public UiFixture {
protected:
    ModalOverlay() {
        // A full-screen button under the overlay, as the win screen's next-level button might be.
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        next = &MakeButton(root, "Next", At({0.0f, 0.0f}, {1080.0f, 1920.0f}), MakeTarget("Next"));
        next->m_Keys = {engine::Key::Escape};
        world.SetService<engine::ModalOverlay>(&modal);
        Frames(1);
    }

    RecordingModal modal{log};
    engine::Button* next = nullptr;
};

TEST_F(ModalOverlay, WhileItShowsItTakesEveryPressAndKeysClickNothing) {
    modal.showing = true;
    Tap({100.0f, 200.0f});
    PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(engine::IsPointerOverUi(world));
    EXPECT_THAT(log, ElementsAre("modal:down 100,200", "modal:up 100,200"));
    // Once it is down, the same tap and key reach the interface again.
    modal.showing = false;
    log.clear();
    Tap({100.0f, 200.0f});
    PressKey(SDLK_ESCAPE);
    EXPECT_THAT(log, ElementsAre("Next:Down", "Next:Up", "Next:Click", "Next:Click"));
}

TEST_F(ModalOverlay, APressHeldOnItIsOnTheInterfaceUntilLetGo) {
    modal.showing = true;
    Press({100.0f, 200.0f});
    EXPECT_TRUE(engine::IsPressOnUi(world));
    modal.showing = false;
    // It went while the press was held: the release goes to neither.
    Release({100.0f, 200.0f});
    EXPECT_THAT(log, ElementsAre("modal:down 100,200"));
}

TEST_F(ModalOverlay, OneThatComesUpDuringAPressEndsItWithoutAClickAndGetsNoRelease) {
    Press({100.0f, 200.0f});
    modal.showing = true;
    Release({100.0f, 200.0f});
    EXPECT_THAT(log, ElementsAre("Next:Down", "Next:Up"));
}

TEST_F(ModalOverlay, AWorldWithoutOneRoutesAsEver) {
    world.SetService<engine::ModalOverlay>(nullptr);
    EXPECT_EQ(engine::ShowingModal(world), nullptr);
    Tap({100.0f, 200.0f});
    EXPECT_THAT(log, ElementsAre("Next:Down", "Next:Up", "Next:Click"));
}

}  // namespace
}  // namespace ui_test
